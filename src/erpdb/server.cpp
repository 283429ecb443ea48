// The ERP database on a PostgreSQL server: the six schemas as real schemas, and what must
// run inside the server because queries and triggers call it: the session's functions
// (reading the state the session publishes in its settings kavro.usuario, kavro.empresa
// and kavro.idioma), the error messages in the session's language and the accounting
// triggers of the bulletins.
#include <QRegularExpression>
#include <QTranslator>

#include "erpdb/erpdb.h"
#include "erpdb/internal.h"
#include "erpdb/server.h"
#include "erpdb/sql.h"
#include "oradialect/tokenizer.h"
#include "platform/core/error.h"
#include "platform/db/driver.h"

namespace erpdb {

namespace {

// Arguments arrive as texts (the dialect passes them so): numbers are read as the host's
// server converts a text, anything else is ORA-01722.
const char* const kFunctions = R"SQL(
CREATE OR REPLACE FUNCTION "KAVRO"."ERP_NUMERO"(p text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p IS NULL OR btrim(p) = '' THEN RETURN NULL; END IF;
  RETURN btrim(p)::numeric;
EXCEPTION WHEN invalid_text_representation THEN
  RAISE EXCEPTION 'ORA-01722: invalid number';
END $$;

CREATE OR REPLACE FUNCTION "KAVRO"."ERP_TRADUZ"(p text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT "TRADUCAO" FROM "KAVRO"."MENSAGEM_IDIOMA"
                    WHERE "IDIOMA" = current_setting('kavro.idioma', true) AND "ORIGINAL" = p), p)
$$;

CREATE OR REPLACE FUNCTION "KAVRO"."PKG_KAVRO.GET_EMPRESA"() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('kavro.empresa', true), '')::numeric $$;

CREATE OR REPLACE FUNCTION "KAVRO"."PKG_KAVRO.GET_NO_INSERT"() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT "NO_INSERT" FROM "KAVRO"."USUARIO" WHERE "LOGIN" = nullif(current_setting('kavro.usuario', true), '')
$$;
CREATE OR REPLACE FUNCTION "KAVRO"."PKG_KAVRO.GET_NO_UPDATE"() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT "NO_UPDATE" FROM "KAVRO"."USUARIO" WHERE "LOGIN" = nullif(current_setting('kavro.usuario', true), '')
$$;
CREATE OR REPLACE FUNCTION "KAVRO"."PKG_KAVRO.GET_NO_DELETE"() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT "NO_DELETE" FROM "KAVRO"."USUARIO" WHERE "LOGIN" = nullif(current_setting('kavro.usuario', true), '')
$$;

CREATE OR REPLACE FUNCTION "KAVRO"."PERMISSAO_EMPRESA"(p_empresa text) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (
    SELECT 1 FROM "KAVRO"."USUARIO" U JOIN "KAVRO_FIS"."EMPRESA" E ON E."CODIGO_EMPRESA" = "KAVRO"."ERP_NUMERO"(p_empresa)
     WHERE U."LOGIN" = nullif(current_setting('kavro.usuario', true), '') AND U."ATIVO" = 1
       AND (U."TODAS_EMPRESAS" = 1 OR EXISTS (
             SELECT 1 FROM "KAVRO"."USUARIO_EMPRESA" UE
              WHERE UE."LOGIN" = U."LOGIN" AND UE."CODIGO_EMPRESA" = E."CODIGO_EMPRESA")))
  THEN 1 ELSE 0 END
$$;

-- The user message for a technical one: the table's message for its code (the first whose
-- technical text the message contains, a message without one last), an application
-- error's own text, or the unforeseen-error sentence with the message's first line.
CREATE OR REPLACE FUNCTION "KAVRO"."PKG_ERRO.MENSAGEM_ERRO"(p_texto text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_codigo text;
  v_own text;
  v_stack int;
  r record;
BEGIN
  IF p_texto IS NULL OR btrim(p_texto, E' \t\r\n') = '' THEN RETURN NULL; END IF;
  v_codigo := substring(p_texto from 'ORA-[0-9]{5}');
  IF v_codigo IS NOT NULL THEN
    FOR r IN SELECT "TEXTO_TECNICO" AS t, "MENSAGEM" AS m FROM "KAVRO"."MENSAGEM_ERRO"
              WHERE "CODIGO_ERRO" = v_codigo ORDER BY "TEXTO_TECNICO" IS NULL, "ID_MENSAGEM_ERRO" LOOP
      IF r.t IS NULL OR position(lower(r.t) in lower(p_texto)) > 0 THEN
        RETURN "KAVRO"."ERP_TRADUZ"(r.m);
      END IF;
    END LOOP;
    IF substring(v_codigo from 5)::int BETWEEN 20000 AND 20999 THEN
      v_own := substring(p_texto from position(v_codigo in p_texto) + 9);
      IF left(v_own, 1) = ':' THEN v_own := substring(v_own from 2); END IF;
      v_stack := position(E'\nORA-' in v_own);
      IF v_stack > 0 THEN v_own := left(v_own, v_stack - 1); END IF;
      v_own := btrim(v_own, E' \t\r\n');
      IF v_own <> '' THEN RETURN v_own; END IF;
    END IF;
  END IF;
  RETURN replace("KAVRO"."ERP_TRADUZ"(%UNFORESEEN%), '%1', btrim(split_part(p_texto, E'\n', 1), E' \t\r\n'));
END $$;

-- The previous balance: year and number may be texts; a group narrows to that species
-- group's series, without one the latest bulletin of that number answers.
CREATE OR REPLACE FUNCTION "KAVRO_PEC"."PKG_BOLETIM_ABATE.SALDO_PROXIMO_BOLETIM"(
    p_empresa text, p_ano text, p_numero text, p_tipo text, p_grupo text DEFAULT NULL) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_empresa numeric := "KAVRO"."ERP_NUMERO"(p_empresa);
  v_ano numeric := "KAVRO"."ERP_NUMERO"(p_ano);
  v_numero numeric := "KAVRO"."ERP_NUMERO"(p_numero);
  v_grupo numeric := "KAVRO"."ERP_NUMERO"(p_grupo);
  v_tipo text := btrim(p_tipo);
BEGIN
  IF v_empresa IS NULL OR v_ano IS NULL OR v_numero IS NULL OR v_tipo IS NULL OR v_tipo = '' THEN
    RETURN NULL;
  END IF;
  RETURN (SELECT "SALDO_PROXIMO_BOLETIM" FROM "KAVRO_PEC"."BOLETIM_ABATE"
           WHERE "CODIGO_EMPRESA" = v_empresa AND "ANO" = v_ano AND "NUMERO" = v_numero
             AND COALESCE("TIPO_ABATE", 'P') = v_tipo AND (v_grupo IS NULL OR "ID_GRUPO_ESPECIE" = v_grupo)
           ORDER BY "ID_BOLETIM_ABATE" DESC LIMIT 1);
END $$;

-- Online accounting: a bulletin of a company that accounts online cannot change or go away
-- inside a closed accounting period. The session hears of the refusal in a notice, which
-- outlives the statement that is undone.
CREATE OR REPLACE FUNCTION "KAVRO_PEC"."ERP_CTB_FECHADO"(p_empresa numeric, p_de timestamp, p_ate timestamp)
RETURNS boolean LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM "KAVRO_FIS"."EMPRESA" E
                  WHERE E."CODIGO_EMPRESA" = p_empresa AND E."CONTABILIZACAO_ONLINE" = 1)
     AND EXISTS (SELECT 1 FROM "KAVRO_FIS"."PERIODO_CONTABIL" P
                  WHERE P."CODIGO_EMPRESA" = p_empresa AND P."FECHADO" = 1
                    AND (p_de BETWEEN P."DATA_INICIAL" AND P."DATA_FINAL"
                         OR p_ate BETWEEN P."DATA_INICIAL" AND P."DATA_FINAL"))
$$;

CREATE OR REPLACE FUNCTION "KAVRO_PEC"."TRG_BOLETIM_ABATE_CTB"() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'DELETE' THEN
    IF "KAVRO_PEC"."ERP_CTB_FECHADO"(OLD."CODIGO_EMPRESA", OLD."DATA", OLD."DATA") THEN
      RAISE NOTICE 'KAVRO_CTB_REJEITA % D', OLD."ID_BOLETIM_ABATE";
      RAISE EXCEPTION 'ORA-20951: CTB_ONLINE - Contabilização on-line: o boletim de abate pertence a um período contábil fechado e não pode ser excluído.';
    END IF;
    RETURN OLD;
  END IF;
  IF "KAVRO_PEC"."ERP_CTB_FECHADO"(OLD."CODIGO_EMPRESA", OLD."DATA", NEW."DATA") THEN
    RAISE NOTICE 'KAVRO_CTB_REJEITA % U', OLD."ID_BOLETIM_ABATE";
    RAISE EXCEPTION 'ORA-20950: CTB_ONLINE - Contabilização on-line: o boletim de abate pertence a um período contábil fechado e não pode ser alterado.';
  END IF;
  RETURN NEW;
END $$;

CREATE TRIGGER "TRG_BOLETIM_ABATE_CTB" BEFORE UPDATE OR DELETE ON "KAVRO_PEC"."BOLETIM_ABATE"
  FOR EACH ROW EXECUTE FUNCTION "KAVRO_PEC"."TRG_BOLETIM_ABATE_CTB"();
)SQL";

}  // namespace

// The order here matters. The tables come first, because the bodies of the SQL functions name them
// and PostgreSQL checks such bodies when it creates the functions. The rest is gathered in one
// script: translation table and its rows, functions, trigger, version mark. The CREATE TABLE and
// CREATE TRIGGER statements tolerate no existing object, so this is for a database without these
// schemas; a second run fails.
void createServerSchema(db::Driver& driver, const QString& tablesDdl, const QStringList& messages) {
    // The tables in the host's own SQL, as the library's statements see them: the dialect
    // creates each schema with its first table and gives the columns their server types.
    static const QRegularExpression dotted(QStringLiteral("\"([A-Z_]+)\\.([A-Z_]+)\""));
    // Comments are taken out before the text is split at semicolons, since a semicolon inside one
    // would cut a statement in two. Both steps look at plain characters, not at SQL tokens, so the
    // table definitions must hold no double hyphen and no semicolon inside a literal.
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    QString ddl = tablesDdl;
    // A name written as one quoted identifier, such as "KAVRO_FIS.EMPRESA", becomes the unquoted
    // pair KAVRO_FIS.EMPRESA. The pattern takes capitals and underscores only: a dotted name with
    // a digit in it would stay quoted as it was.
    ddl.replace(comment, QString()).replace(dotted, QStringLiteral("\\1.\\2"));
    for (const QString& statement : ddl.split(u';', Qt::SkipEmptyParts)) {
        // SkipEmptyParts drops pieces of length zero, but the line break after the last semicolon
        // is still a piece, and preparing it would send a blank statement.
        if (statement.trimmed().isEmpty()) continue;
        driver.prepare(statement.trimmed())->execute();
    }
    // The messages in the other languages, from the catalogs this program carries.
    QString script = QStringLiteral(
        "CREATE TABLE \"KAVRO\".\"MENSAGEM_IDIOMA\" (\"IDIOMA\" varchar(5) NOT NULL, \"ORIGINAL\" text NOT NULL,"
        " \"TRADUCAO\" text NOT NULL, PRIMARY KEY (\"IDIOMA\", \"ORIGINAL\"));\n");
    // Portuguese needs no rows: the originals are Portuguese, and ERP_TRADUZ falls back to the
    // original text when it finds no row for the session's language.
    for (const char* lang : {"es", "en"}) {
        QTranslator catalog;
        // A catalog that does not load leaves its language without rows; the server then answers
        // in Portuguese and the schema is still created.
        if (!catalog.load(QStringLiteral(":/i18n/kavro_erpdb_%1.qm").arg(QLatin1String(lang)))) continue;
        for (const QString& original : messages) {
            // The context must be the one the messages are marked with in the sources, otherwise
            // the lookup finds nothing. An empty result means the catalog lacks this text, and the
            // row is left out.
            const QString translated = catalog.translate("erpdb::Messages", original.toUtf8().constData());
            if (translated.isEmpty()) continue;
            // The three values go in with a single arg call, which fills the places in one pass.
            // With chained calls, a %1 inside a message, as in "Usuário '%1' está inativo.", would
            // be taken for a place to fill. The list must hold no text twice: the second row would
            // break the primary key of language and original.
            script += QStringLiteral("INSERT INTO \"KAVRO\".\"MENSAGEM_IDIOMA\" VALUES ('%1', %2, %3);\n")
                          .arg(QLatin1String(lang), ora::quoteString(original), ora::quoteString(translated));
        }
    }
    // The sentence is put in with replace and not with arg, because the function bodies contain
    // '%1' and the bare % of RAISE, which must reach the server unchanged. The sentence keeps its
    // own %1 too; the SQL function fills that one at each call.
    QString functions = QString::fromUtf8(kFunctions);
    functions.replace(QStringLiteral("%UNFORESEEN%"), ora::quoteString(QString::fromUtf8(kUnforeseenError)));
    script += functions;
    // The mark is the last statement, so it stands only after all the others have run. For version
    // 12 the schema's comment is KVRO 12, the form that serverSchemaVersion reads back; change the
    // two together.
    script += QStringLiteral("COMMENT ON SCHEMA \"KAVRO\" IS 'KVRO %1';\n").arg(kSchemaVersion);
    driver.executeScript(script);
}

// The mark is the comment on the schema, so it is read from the catalog and needs no table of the
// ERP.
int serverSchemaVersion(db::Driver& driver) {
    Sql q(driver,
          "SELECT obj_description(\"oid\", 'pg_namespace') FROM \"pg_catalog.pg_namespace\" WHERE \"nspname\" = 'KAVRO'");
    const QString marker = q.scalar().toString();
    // The whole comment has to fit: KVRO 12 gives 12, while KVRO 12b, an empty text or a number
    // too large for an int gives 0.
    static const QRegularExpression version(QStringLiteral("^KVRO (\\d+)$"));
    const auto m = version.match(marker);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The list decides what dropServerSchemas removes. A schema added to the table definitions must be
// added here as well, or it outlives the drop. The reference stays valid for the life of the
// program.
const QStringList& serverSchemas() {
    static const QStringList names = {QStringLiteral("KAVRO"),     QStringLiteral("KAVRO_FIN"),
                                      QStringLiteral("KAVRO_FIS"), QStringLiteral("KAVRO_MAT"),
                                      QStringLiteral("KAVRO_PEC"), QStringLiteral("KAVRO_VEN")};
    return names;
}

// This tests the prefix and not the list of serverSchemas, so a schema such as KAVRO_X counts too.
// LIKE minds the case, so a schema named kavro does not count. One row is enough for the answer.
bool hasServerSchemas(db::Driver& driver) {
    Sql q(driver, "SELECT 1 FROM \"pg_catalog.pg_namespace\" WHERE \"nspname\" LIKE 'KAVRO%' LIMIT 1");
    return q.step();
}

// All six go in one statement, so objects that refer to each other across the schemas need no
// particular order. CASCADE takes the tables with their rows, the functions and whatever else
// depends on them; IF EXISTS lets the drop run when only some of the schemas are there.
void dropServerSchemas(db::Driver& driver) {
    QStringList quoted;
    // The schema names are in capitals, and PostgreSQL folds an unquoted name to lower case, so
    // each is quoted to be found.
    for (const QString& s : serverSchemas()) quoted << ora::quoteIdent(s);
    driver.executeScript(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(quoted.join(QStringLiteral(", "))));
}

}  // namespace erpdb
