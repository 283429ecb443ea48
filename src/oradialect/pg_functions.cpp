// The server side of the Oracle dialect on PostgreSQL: the functions of schema ORA that the
// printer calls, with the meaning the SQLite functions of the same names carry (functions.cpp).
// Errors are raised with Oracle's text, which the driver passes on unchanged.
#include "oradialect/pg_dialect.h"

namespace ora {

namespace {

// Bump with every change of the script: a session installs it when the server has another.
constexpr int kVersion = 2;

// Runs top to bottom, and the order matters: PostgreSQL checks a LANGUAGE sql body when it is
// created, so ora_num and ora_str must precede the sql functions that call them, while plpgsql
// bodies look up their calls only when run. The advisory lock lasts until the transaction ends, so
// two sessions installing at once take turns only if the whole script runs in one transaction.
// CREATE OR REPLACE allows reruns but cannot change a return type or rename a parameter; that
// needs a DROP first. Overloads pick the conversion by argument type: ora_str(0.50) trims to 0.5,
// then gives '.5'.
const char* const kScript = R"SQL(
SELECT pg_advisory_xact_lock(7215001);
CREATE SCHEMA IF NOT EXISTS ora;

-- numbers: texts convert as Oracle converts them, or fail with ORA-01722
CREATE OR REPLACE FUNCTION ora.ora_num(x numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT x';
CREATE OR REPLACE FUNCTION ora.ora_num(x double precision) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT x::numeric';
CREATE OR REPLACE FUNCTION ora.ora_num(x text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF x IS NULL OR btrim(x) = '' THEN RETURN NULL; END IF;
  RETURN btrim(x)::numeric;
EXCEPTION WHEN invalid_text_representation THEN
  RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_num(x timestamp) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  RAISE EXCEPTION 'ORA-00932: inconsistent datatypes: expected NUMBER got DATE' USING ERRCODE = '42804';
END $f$;

CREATE OR REPLACE FUNCTION ora.ora_div(a numeric, b numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF b = 0 THEN RAISE EXCEPTION 'ORA-01476: divisor is equal to zero' USING ERRCODE = '22012'; END IF;
  RETURN a / b;
END $f$;

-- a value inside a text: numbers without trailing zeros nor a leading zero, dates in the
-- session format
CREATE OR REPLACE FUNCTION ora.ora_str(x numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT regexp_replace(trim_scale(x)::text, '^(-?)0\.', '\1.')
$f$;
CREATE OR REPLACE FUNCTION ora.ora_str(x double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
  'SELECT ora.ora_str(x::numeric)';
CREATE OR REPLACE FUNCTION ora.ora_str(x text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT x';
CREATE OR REPLACE FUNCTION ora.ora_str(x timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$SELECT to_char(x, 'DD/MM/YYYY')$f$;

CREATE OR REPLACE FUNCTION ora.ora_concat(VARIADIC parts text[]) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$SELECT nullif(array_to_string(parts, ''), '')$f$;
-- CONCAT(a, b) of any two values
DO $f$
DECLARE a text; b text;
BEGIN
  FOREACH a IN ARRAY ARRAY['numeric', 'text', 'timestamp'] LOOP
    FOREACH b IN ARRAY ARRAY['numeric', 'text', 'timestamp'] LOOP
      CONTINUE WHEN a = 'text' AND b = 'text';
      EXECUTE format('CREATE OR REPLACE FUNCTION ora.ora_concat(a %s, b %s) RETURNS text LANGUAGE sql IMMUTABLE '
                     'AS ''SELECT ora.ora_concat(ora.ora_str(a), ora.ora_str(b))''', a, b);
    END LOOP;
  END LOOP;
END $f$;

CREATE OR REPLACE FUNCTION ora.ora_nvl2(a text, b anycompatible, c anycompatible) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN a IS NOT NULL THEN b ELSE c END';
CREATE OR REPLACE FUNCTION ora.ora_nvl2(a numeric, b anycompatible, c anycompatible) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN a IS NOT NULL THEN b ELSE c END';
CREATE OR REPLACE FUNCTION ora.ora_nvl2(a timestamp, b anycompatible, c anycompatible) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN a IS NOT NULL THEN b ELSE c END';

-- GREATEST / LEAST are NULL when any argument is
CREATE OR REPLACE FUNCTION ora.ora_greatest(VARIADIC a anycompatiblearray) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN array_position(a, NULL) IS NOT NULL THEN NULL ELSE (SELECT max(v) FROM unnest(a) v) END
$f$;
CREATE OR REPLACE FUNCTION ora.ora_least(VARIADIC a anycompatiblearray) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN array_position(a, NULL) IS NOT NULL THEN NULL ELSE (SELECT min(v) FROM unnest(a) v) END
$f$;

-- TO_CHAR
CREATE OR REPLACE FUNCTION ora.ora_to_char(x numeric) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT ora.ora_str(x)';
CREATE OR REPLACE FUNCTION ora.ora_to_char(x text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT x';
CREATE OR REPLACE FUNCTION ora.ora_to_char(x timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT ora.ora_str(x)';
CREATE OR REPLACE FUNCTION ora.ora_to_char(x numeric, fmt text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE r text;
BEGIN
  IF x IS NULL THEN RETURN NULL; END IF;
  IF fmt IS NULL THEN RETURN ora.ora_str(x); END IF;
  IF fmt !~* '^(FM)?\$?[09,.GDV]*(MI|PR|S)?$' THEN
    RAISE EXCEPTION 'ORA-01481: invalid number format model' USING ERRCODE = '22023';
  END IF;
  r := to_char(x, fmt);
  -- a number too wide for its mask is all '#', one per position and the sign's
  IF position('#' in r) > 0 THEN RETURN repeat('#', length(r)); END IF;
  RETURN nullif(r, '');
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_to_char(x text, fmt text) RETURNS text LANGUAGE sql IMMUTABLE AS
  'SELECT ora.ora_to_char(ora.ora_num(x), fmt)';
-- Oracle's FM holds for every element after it; the server's only for the next one
CREATE OR REPLACE FUNCTION ora.ora_date_mask(fmt text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  parts text[];
  i int;
  out text := '';
BEGIN
  IF fmt !~* '^fm' THEN RETURN fmt; END IF;
  parts := string_to_array(substr(fmt, 3), '"');
  FOR i IN 1 .. coalesce(array_length(parts, 1), 0) LOOP
    IF i > 1 THEN out := out || '"'; END IF;
    IF i % 2 = 1 THEN
      out := out || regexp_replace(parts[i],
        '(YYYY|HH24|HH12|MONTH|Month|month|DAY|Day|day|MON|Mon|mon|DY|Dy|dy|DDD|DD|MM|MI|SS|HH|YY)', 'FM\1', 'g');
    ELSE
      out := out || parts[i];
    END IF;
  END LOOP;
  RETURN out;
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_to_char(x timestamp, fmt text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF x IS NULL THEN RETURN NULL; END IF;
  IF fmt IS NULL THEN RETURN ora.ora_str(x); END IF;
  IF regexp_replace(fmt, '"[^"]*"', '', 'g') ~* 'Q{2,}|X' THEN
    RAISE EXCEPTION 'ORA-01821: date format not recognized' USING ERRCODE = '22007';
  END IF;
  RETURN nullif(to_char(x, ora.ora_date_mask(fmt)), '');
END $f$;
-- NLS_NUMERIC_CHARACTERS of TO_CHAR's and TO_NUMBER's third argument: decimal, then group;
-- the mask's D and G stand for them, its own '.' and ',' stay literal
CREATE OR REPLACE FUNCTION ora.ora_nls_numeric(nls text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE dg text;
BEGIN
  IF nls IS NULL THEN RETURN '.,'; END IF;
  IF nls !~* '^\s*(NLS_[A-Z_]+\s*=\s*''[^'']*''\s*)+$' THEN
    RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function' USING ERRCODE = '22023';
  END IF;
  dg := substring(nls from '(?i)NLS_NUMERIC_CHARACTERS\s*=\s*''([^'']*)''');
  IF dg IS NULL THEN RETURN '.,'; END IF;
  IF length(dg) <> 2 OR substr(dg, 1, 1) = substr(dg, 2, 1) OR dg ~ '[0-9+<>[:space:]-]' THEN
    RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function' USING ERRCODE = '22023';
  END IF;
  RETURN dg;
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_to_char(x numeric, fmt text, nls text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  dg text := ora.ora_nls_numeric(nls);
  u text := upper(fmt);
  r text := ora.ora_to_char(x, fmt);
  groups boolean := position('G' in u) > 0 AND position(',' in u) = 0;
BEGIN
  IF position('D' in u) > 0 AND groups THEN RETURN translate(r, '.,', dg); END IF;
  IF position('D' in u) > 0 THEN RETURN translate(r, '.', substr(dg, 1, 1)); END IF;
  IF groups THEN RETURN translate(r, ',', substr(dg, 2, 1)); END IF;
  RETURN r;
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_to_char(x timestamp, fmt text, nls text) RETURNS text LANGUAGE sql IMMUTABLE AS
  'SELECT ora.ora_to_char(x, fmt)';

-- TO_DATE: a mask read leniently on punctuation; without one the session's forms
CREATE OR REPLACE FUNCTION ora.ora_to_date(x timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS 'SELECT x';
CREATE OR REPLACE FUNCTION ora.ora_to_date(x timestamp, fmt text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS 'SELECT x';
CREATE OR REPLACE FUNCTION ora.ora_to_date(x text, fmt text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  fields text[];
  values text[];
  i int;
  n int;
  r timestamp;
BEGIN
  IF x IS NULL OR btrim(x) = '' THEN RETURN NULL; END IF;
  IF fmt IS NULL THEN RETURN ora.ora_to_date(x); END IF;
  -- what the mask's numeric fields hold, checked as Oracle checks them
  IF x !~ '^[0-9A-Za-z :/.,-]*$' THEN
    RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected';
  END IF;
  IF position('MON' in upper(fmt)) = 0 AND fmt ~ '[^A-Za-z0-9]' THEN
    fields := regexp_split_to_array(upper(fmt), '[^A-Z0-9]+');
    values := regexp_split_to_array(btrim(x), '[^A-Za-z0-9]+');
    IF array_length(values, 1) > array_length(fields, 1) THEN
      RAISE EXCEPTION 'ORA-01830: date format picture ends before converting entire input string';
    END IF;
    n := least(array_length(values, 1), array_length(fields, 1));
    FOR i IN 1 .. n LOOP
      IF values[i] !~ '^[0-9]+$' THEN
        RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected';
      END IF;
      IF fields[i] = 'MM' AND (values[i]::int < 1 OR values[i]::int > 12) THEN
        RAISE EXCEPTION 'ORA-01843: not a valid month';
      END IF;
      IF fields[i] IN ('HH24', 'HH') AND values[i]::int > 23 THEN
        RAISE EXCEPTION 'ORA-01850: hour must be between 0 and 23';
      END IF;
    END LOOP;
  END IF;
  BEGIN
    IF upper(fmt) ~ 'RR' AND upper(fmt) !~ 'RRRR' THEN
      -- RR: 00-49 this century, 50-99 the last one
      r := to_timestamp(btrim(x), replace(upper(fmt), 'RR', 'YY'))::timestamp(0);
      IF extract(year FROM r) >= 2050 THEN r := r - interval '100 years'; END IF;
      RETURN r;
    END IF;
    RETURN to_timestamp(btrim(x), replace(upper(fmt), 'RRRR', 'YYYY'))::timestamp(0);
  EXCEPTION
    WHEN datetime_field_overflow THEN
      RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month';
    WHEN invalid_datetime_format THEN
      RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected';
  END;
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_to_date(x text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE t text := btrim(x);
BEGIN
  IF t IS NULL OR t = '' THEN RETURN NULL; END IF;
  IF t ~ '^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}(:\d{2})?)?$' THEN
    RETURN ora.ora_to_date(t, CASE WHEN length(t) = 10 THEN 'YYYY-MM-DD'
                                   WHEN length(t) = 16 THEN 'YYYY-MM-DD HH24:MI'
                                   ELSE 'YYYY-MM-DD HH24:MI:SS' END);
  END IF;
  IF t ~ '^\d{1,2}/\d{1,2}/\d{4}( \d{1,2}:\d{2}(:\d{2})?)?$' THEN
    RETURN ora.ora_to_date(t, CASE WHEN length(t) <= 10 THEN 'DD/MM/YYYY'
                                   WHEN t ~ ':\d{2}:\d{2}$' THEN 'DD/MM/YYYY HH24:MI:SS'
                                   ELSE 'DD/MM/YYYY HH24:MI' END);
  END IF;
  RAISE EXCEPTION 'ORA-01861: literal does not match format string';
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_to_date(x text, fmt text, nls text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  'SELECT ora.ora_to_date(x, fmt)';

-- TO_NUMBER
CREATE OR REPLACE FUNCTION ora.ora_to_number(x numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT x';
CREATE OR REPLACE FUNCTION ora.ora_to_number(x text) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT ora.ora_num(x)';
CREATE OR REPLACE FUNCTION ora.ora_to_number(x text, fmt text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF x IS NULL OR btrim(x) = '' THEN RETURN NULL; END IF;
  IF btrim(x) !~ '^[-+]?[0-9.,]+$' THEN RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02'; END IF;
  RETURN to_number(btrim(x), fmt);
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_to_number(x numeric, fmt text) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT x';
CREATE OR REPLACE FUNCTION ora.ora_to_number(x text, fmt text, nls text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  dg text := ora.ora_nls_numeric(nls);
  u text := upper(fmt);
BEGIN
  IF position('D' in u) > 0 AND position('G' in u) > 0 THEN RETURN ora.ora_to_number(translate(x, dg, '.,'), fmt); END IF;
  IF position('D' in u) > 0 THEN RETURN ora.ora_to_number(translate(x, substr(dg, 1, 1), '.'), fmt); END IF;
  IF position('G' in u) > 0 THEN RETURN ora.ora_to_number(translate(x, substr(dg, 2, 1), ','), fmt); END IF;
  RETURN ora.ora_to_number(x, fmt);
END $f$;

-- TRUNC / ROUND of numbers and dates
CREATE OR REPLACE FUNCTION ora.ora_trunc(x numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT trunc(x)';
CREATE OR REPLACE FUNCTION ora.ora_trunc(x numeric, d numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  'SELECT trunc(x, d::int)';
CREATE OR REPLACE FUNCTION ora.ora_trunc(x text) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT trunc(ora.ora_num(x))';
CREATE OR REPLACE FUNCTION ora.ora_trunc(x timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  $f$SELECT date_trunc('day', x)$f$;
CREATE OR REPLACE FUNCTION ora.ora_unit(fmt text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  CASE upper(btrim(fmt))
    WHEN 'YYYY', 'YEAR', 'YYY', 'YY', 'Y', 'SYYYY', 'RRRR' THEN RETURN 'year';
    WHEN 'Q' THEN RETURN 'quarter';
    WHEN 'MM', 'MON', 'MONTH', 'RM' THEN RETURN 'month';
    WHEN 'DD', 'DDD', 'J' THEN RETURN 'day';
    WHEN 'HH', 'HH12', 'HH24' THEN RETURN 'hour';
    WHEN 'MI' THEN RETURN 'minute';
    WHEN 'IW', 'WW', 'W', 'DAY', 'DY', 'D' THEN RETURN 'week';
    ELSE RAISE EXCEPTION 'ORA-01898: too many precision specifiers';
  END CASE;
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_trunc(x timestamp, fmt text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  'SELECT date_trunc(ora.ora_unit(fmt), x)';
CREATE OR REPLACE FUNCTION ora.ora_round(x numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT round(x)';
CREATE OR REPLACE FUNCTION ora.ora_round(x numeric, d numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  'SELECT round(x, d::int)';
CREATE OR REPLACE FUNCTION ora.ora_round(x text) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT round(ora.ora_num(x))';
CREATE OR REPLACE FUNCTION ora.ora_round(x timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  $f$SELECT date_trunc('day', x + interval '12 hours')$f$;
CREATE OR REPLACE FUNCTION ora.ora_round(x timestamp, fmt text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE u text := ora.ora_unit(fmt);
BEGIN
  CASE u
    WHEN 'day' THEN RETURN date_trunc('day', x + interval '12 hours');
    WHEN 'hour' THEN RETURN date_trunc('hour', x + interval '30 minutes');
    WHEN 'minute' THEN RETURN date_trunc('minute', x + interval '30 seconds');
    WHEN 'month' THEN RETURN date_trunc('month', x + interval '16 days');
    WHEN 'year' THEN RETURN date_trunc('year', x + interval '6 months');
    ELSE RETURN date_trunc(u, x);
  END CASE;
END $f$;

-- the other number functions; texts convert first
CREATE OR REPLACE FUNCTION ora.ora_mod(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  'SELECT CASE WHEN b = 0 THEN a ELSE mod(a, b) END';
CREATE OR REPLACE FUNCTION ora.ora_ceil(x numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT ceil(x)';
CREATE OR REPLACE FUNCTION ora.ora_floor(x numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT floor(x)';
CREATE OR REPLACE FUNCTION ora.ora_abs(x numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT abs(x)';
CREATE OR REPLACE FUNCTION ora.ora_sign(x numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT sign(x)';
CREATE OR REPLACE FUNCTION ora.ora_power(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT power(a, b)';
CREATE OR REPLACE FUNCTION ora.ora_sqrt(x numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF x < 0 THEN RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', x; END IF;
  RETURN sqrt(x);
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_exp(x numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT exp(x)';
CREATE OR REPLACE FUNCTION ora.ora_ln(x numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF x <= 0 THEN RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', x; END IF;
  RETURN ln(x);
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_log(b numeric, x numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF x <= 0 OR b <= 0 OR b = 1 THEN RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', x; END IF;
  RETURN log(b, x);
END $f$;
DO $f$
DECLARE fn text;
BEGIN
  FOREACH fn IN ARRAY ARRAY['ceil', 'floor', 'abs', 'sign', 'sqrt', 'exp', 'ln'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION ora.ora_%s(x text) RETURNS numeric LANGUAGE sql IMMUTABLE '
                   'AS ''SELECT ora.ora_%s(ora.ora_num(x))''', fn, fn);
  END LOOP;
END $f$;

-- texts: '' is NULL in and out
CREATE OR REPLACE FUNCTION ora.ora_substr(s text, p numeric, l numeric DEFAULT NULL) RETURNS text
  LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  n int := char_length(s);
  start int := trunc(p);
BEGIN
  IF s IS NULL OR p IS NULL THEN RETURN NULL; END IF;
  IF l IS NOT NULL AND l < 1 THEN RETURN NULL; END IF;
  IF start = 0 THEN start := 1; END IF;
  IF start < 0 THEN
    IF -start > n THEN RETURN NULL; END IF;
    start := n + start + 1;
  END IF;
  IF start > n THEN RETURN NULL; END IF;
  IF l IS NULL THEN RETURN nullif(substr(s, start), ''); END IF;
  RETURN nullif(substr(s, start, trunc(l)::int), '');
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_substr(s numeric, p numeric, l numeric DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE AS 'SELECT ora.ora_substr(ora.ora_str(s), p, l)';
CREATE OR REPLACE FUNCTION ora.ora_substr(s timestamp, p numeric, l numeric DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE AS 'SELECT ora.ora_substr(ora.ora_str(s), p, l)';

CREATE OR REPLACE FUNCTION ora.ora_instr(s text, sub text, p numeric DEFAULT 1, occ numeric DEFAULT 1) RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  n int := char_length(s);
  m int := char_length(sub);
  found int := 0;
  i int;
BEGIN
  IF s IS NULL OR sub IS NULL OR p IS NULL OR occ IS NULL THEN RETURN NULL; END IF;
  IF p = 0 OR occ < 1 THEN RETURN 0; END IF;
  IF p > 0 THEN
    FOR i IN trunc(p)::int .. n - m + 1 LOOP
      IF substr(s, i, m) = sub THEN
        found := found + 1;
        IF found = occ THEN RETURN i; END IF;
      END IF;
    END LOOP;
  ELSE
    FOR i IN REVERSE least(n + trunc(p)::int + 1, n - m + 1) .. 1 LOOP
      IF substr(s, i, m) = sub THEN
        found := found + 1;
        IF found = occ THEN RETURN i; END IF;
      END IF;
    END LOOP;
  END IF;
  RETURN 0;
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_instr(s numeric, sub text, p numeric DEFAULT 1, occ numeric DEFAULT 1)
  RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT ora.ora_instr(ora.ora_str(s), sub, p, occ)';

CREATE OR REPLACE FUNCTION ora.ora_length(s text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  'SELECT nullif(char_length(s), 0)';
CREATE OR REPLACE FUNCTION ora.ora_length(s numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  'SELECT char_length(ora.ora_str(s))';
CREATE OR REPLACE FUNCTION ora.ora_length(s timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  'SELECT char_length(ora.ora_str(s))';
-- capitals of every alphabet, whatever the database's own collation
CREATE OR REPLACE FUNCTION ora.ora_upper(s text) RETURNS text LANGUAGE sql IMMUTABLE AS
  'SELECT upper(s COLLATE "und-x-icu")';
CREATE OR REPLACE FUNCTION ora.ora_lower(s text) RETURNS text LANGUAGE sql IMMUTABLE AS
  'SELECT lower(s COLLATE "und-x-icu")';
CREATE OR REPLACE FUNCTION ora.ora_initcap(s text) RETURNS text LANGUAGE sql IMMUTABLE AS
  'SELECT initcap(s COLLATE "und-x-icu")';
CREATE OR REPLACE FUNCTION ora.ora_lpad(s text, n numeric, pad text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$SELECT nullif(lpad(s, n::int, pad), '')$f$;
CREATE OR REPLACE FUNCTION ora.ora_lpad(s numeric, n numeric, pad text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE AS
  'SELECT ora.ora_lpad(ora.ora_str(s), n, pad)';
CREATE OR REPLACE FUNCTION ora.ora_rpad(s text, n numeric, pad text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$SELECT nullif(rpad(s, n::int, pad), '')$f$;
CREATE OR REPLACE FUNCTION ora.ora_rpad(s numeric, n numeric, pad text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE AS
  'SELECT ora.ora_rpad(ora.ora_str(s), n, pad)';
CREATE OR REPLACE FUNCTION ora.ora_ltrim(s text, set text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$SELECT nullif(ltrim(s, set), '')$f$;
CREATE OR REPLACE FUNCTION ora.ora_rtrim(s text, set text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$SELECT nullif(rtrim(s, set), '')$f$;
CREATE OR REPLACE FUNCTION ora.ora_trim(mode text, set text, s text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF char_length(set) <> 1 THEN
    RAISE EXCEPTION 'ORA-30001: trim set should have only one character';
  END IF;
  RETURN nullif(CASE mode WHEN 'L' THEN ltrim(s, set) WHEN 'T' THEN rtrim(s, set) ELSE btrim(s, set) END, '');
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_trim(mode text, set text, s numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
  'SELECT ora.ora_trim(mode, set, ora.ora_str(s))';
CREATE OR REPLACE FUNCTION ora.ora_replace(s text, f text, t text DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$SELECT CASE WHEN f IS NULL THEN s ELSE nullif(replace(s, f, coalesce(t, '')), '') END$f$;
CREATE OR REPLACE FUNCTION ora.ora_translate(s text, f text, t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$SELECT nullif(translate(s, f, t), '')$f$;
CREATE OR REPLACE FUNCTION ora.ora_chr(n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT chr(n::int)';
CREATE OR REPLACE FUNCTION ora.ora_ascii(s text) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT ascii(s)';

-- dates: arithmetic in days, kept to whole seconds
CREATE OR REPLACE FUNCTION ora.ora_date_add(d timestamp, n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  $f$SELECT (d + n * interval '1 day')::timestamp(0)$f$;
CREATE OR REPLACE FUNCTION ora.ora_date_add(d timestamp, n text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  'SELECT ora.ora_date_add(d, ora.ora_num(n))';
CREATE OR REPLACE FUNCTION ora.ora_date_add(d text, n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  'SELECT ora.ora_date_add(ora.ora_to_date(d), n)';
CREATE OR REPLACE FUNCTION ora.ora_date_diff(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  'SELECT extract(epoch FROM (a - b)) / 86400';
CREATE OR REPLACE FUNCTION ora.ora_date_diff(a timestamp, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  'SELECT ora.ora_date_diff(a, ora.ora_to_date(b))';
CREATE OR REPLACE FUNCTION ora.ora_last_day(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
  $f$SELECT d + ((date_trunc('month', d) + interval '1 month' - interval '1 day')::date - d::date) * interval '1 day'$f$;
CREATE OR REPLACE FUNCTION ora.ora_add_months(d timestamp, n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN d::date = ora.ora_last_day(d)::date
              THEN ora.ora_last_day(d + trunc(n) * interval '1 month')
              ELSE d + trunc(n) * interval '1 month' END
$f$;
CREATE OR REPLACE FUNCTION ora.ora_months_between(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN extract(day FROM a) = extract(day FROM b)
                   OR (a::date = ora.ora_last_day(a)::date AND b::date = ora.ora_last_day(b)::date)
              THEN ((extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b))::numeric
              ELSE ((extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b))::numeric
                   + (extract(day FROM a) - extract(day FROM b)
                      + extract(epoch FROM (a::time - b::time)) / 86400)::numeric / 31 END
$f$;
CREATE OR REPLACE FUNCTION ora.ora_extract(field text, d timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  'SELECT date_part(lower(field), d)::numeric';
CREATE OR REPLACE FUNCTION ora.ora_sysdate(n int) RETURNS timestamp LANGUAGE sql STABLE AS
  'SELECT localtimestamp(0)';

-- sequences: the server's own; names as "SCHEMA.NAME"
CREATE OR REPLACE FUNCTION ora.ora_seq(name text) RETURNS regclass LANGUAGE plpgsql STABLE AS $f$
DECLARE
  dot int := position('.' in name);
  r regclass;
BEGIN
  IF dot > 0 THEN
    r := to_regclass(format('%I.%I', left(name, dot - 1), substr(name, dot + 1)));
  ELSE
    r := to_regclass(format('%I', name));
  END IF;
  IF r IS NULL THEN RAISE EXCEPTION 'ORA-02289: sequence does not exist (%)', name; END IF;
  RETURN r;
END $f$;
CREATE OR REPLACE FUNCTION ora.ora_nextval(name text) RETURNS numeric LANGUAGE sql VOLATILE AS
  'SELECT nextval(ora.ora_seq(name))::numeric';
CREATE OR REPLACE FUNCTION ora.ora_currval(name text) RETURNS numeric LANGUAGE plpgsql VOLATILE AS $f$
BEGIN
  -- a sequence this session never took a value of, whether it exists or not
  IF to_regclass(CASE WHEN position('.' in name) > 0
                      THEN format('%I.%I', split_part(name, '.', 1), substr(name, position('.' in name) + 1))
                      ELSE format('%I', name) END) IS NULL THEN
    RAISE EXCEPTION 'ORA-08002: sequence %.CURRVAL is not yet defined in this session', name;
  END IF;
  RETURN currval(ora.ora_seq(name));
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RAISE EXCEPTION 'ORA-08002: sequence %.CURRVAL is not yet defined in this session', name;
END $f$;

-- the row limit a ROWNUM condition leaves (NULL: no limit)
CREATE OR REPLACE FUNCTION ora.ora_rownum_limit(op text, v numeric) RETURNS bigint LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE
    WHEN v IS NULL THEN 0
    WHEN op = '=' THEN CASE WHEN v = 1 THEN 1 ELSE 0 END
    WHEN op = '<=' THEN greatest(0, floor(v))::bigint
    WHEN op = '<' THEN greatest(0, ceil(v) - 1)::bigint
    WHEN op = '>' THEN CASE WHEN v < 1 THEN NULL ELSE 0 END
    WHEN op = '>=' THEN CASE WHEN v <= 1 THEN NULL ELSE 0 END
    ELSE CASE WHEN v = trunc(v) AND v >= 1 THEN (v - 1)::bigint ELSE NULL END
  END
$f$;
)SQL";

}  // namespace

// The version function is appended last, so a run that stops at an earlier error never records the
// new number. Its body is the constant itself: with kVersion at 2, the text ends in a function
// that does SELECT 2. The arg call binds to this last literal alone, not to the joined text, so
// the percent signs that format and RAISE use in the script are never scanned as Qt placeholders.
// The result holds many statements, some with semicolons inside dollar-quoted bodies, so it must
// not be split at semicolons.
QString PgDialect::serverFunctions() {
    return QString::fromUtf8(kScript) +
           QStringLiteral("CREATE OR REPLACE FUNCTION ora.ora_version() RETURNS int LANGUAGE sql IMMUTABLE AS "
                          "'SELECT %1';\n")
               .arg(kVersion);
}

// The number to compare with what ora.ora_version() answers on the server. Both come from the same
// constant, so they agree once the script of this build has been installed. A script edited
// without raising kVersion still looks current to a server that has the earlier text, which then
// keeps its old functions. On a database that never had the script, ora.ora_version() does not
// exist, and calling it raises an error instead of returning 0 or NULL.
int PgDialect::serverFunctionsVersion() { return kVersion; }

}  // namespace ora
