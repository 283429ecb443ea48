/*
 * Turns JSON text into a Layout, and throws core::Error at the first thing it doesn't accept.
 * Loading a file reads its bytes and passes them on with the file's base name and folder; the text
 * is then checked as JSON and handed to a parser made for that one call. The parser walks from the
 * page and default font down through bands and elements, and a sub-report leads back into the band
 * reader. Along the way it keeps a description of the current place, which goes into the error
 * message, and the default font that elements start from. Unknown keys are refused at each level,
 * so a misspelt key is reported and not silently ignored.
 */
#include "platform/report/layoutjson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <initializer_list>
#include <utility>

#include "platform/core/error.h"

namespace report {

namespace {

// Meant for one document: the element counter and default font are not reset by parse(). An
// exception leaves where_ as it was at the failure, which doesn't matter because the parser is
// dropped with it.
class Parser {
public:
    Parser(QString name, QString baseDir) : name_(std::move(name)), baseDir_(std::move(baseDir)) {}

    // The name is read first so that later errors quote the document's own name in place of the
    // one given by the caller.
    Layout parse(const QJsonObject& root) {
        if (root.contains(QLatin1String("name")))
            name_ = str(root, QStringLiteral("name"), {});
        where_.clear();
        allow(root, {"name", "page", "font", "pipeline", "dateFormat", "bands"});
        Layout layout;
        layout.name = name_;
        // Without a "page" object the layout keeps the PageSetup defaults: A4, portrait, no
        // margins.
        if (root.contains(QLatin1String("page"))) layout.page = page(obj(root, "page"));
        // Must come before the bands, because element() copies defaultFont_ as it goes and would
        // otherwise miss the document's font.
        if (root.contains(QLatin1String("font"))) defaultFont_ = font(obj(root, "font"), defaultFont_);
        layout.pipeline = str(root, "pipeline", {});
        layout.dateFormat = str(root, "dateFormat", layout.dateFormat);
        layout.bands = bands(arr(root, "bands"), false);
        return layout;
    }

private:
    // Builds messages such as "layout 'invoice': band 2 ('rows'): missing field 'height'"; the
    // middle part is dropped while where_ is empty. Being noreturn, it lets callers go on as if
    // the check had passed, and choice() end without a return.
    [[noreturn]] void fail(const QString& what) const {
        QString msg = QStringLiteral("layout '%1'").arg(name_);
        if (!where_.isEmpty()) msg += QStringLiteral(": ") + where_;
        throw core::Error(msg + QStringLiteral(": ") + what);
    }

    // Key comparison is case-sensitive, so "Name" is unknown where "name" is allowed. A new field
    // must be added to its caller's list as well as read.
    void allow(const QJsonObject& o, std::initializer_list<const char*> keys) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (const char* k : keys)
                if (it.key() == QLatin1String(k)) known = true;
            if (!known) fail(QStringLiteral("unknown field '%1'").arg(it.key()));
        }
    }

    // An absent key fails here too, so callers test contains() first when the object is optional.
    QJsonObject obj(const QJsonObject& o, const char* key) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isObject()) fail(QStringLiteral("field '%1' must be an object").arg(QLatin1String(key)));
        return v.toObject();
    }
    // Absent means an empty list. An explicit null is not undefined, so it is refused; the readers
    // below treat null the same way.
    QJsonArray arr(const QJsonObject& o, const char* key) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return {};
        if (!v.isArray()) fail(QStringLiteral("field '%1' must be an array").arg(QLatin1String(key)));
        return v.toArray();
    }
    double num(const QJsonObject& o, const char* key, double def) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return def;
        if (!v.isDouble()) fail(QStringLiteral("field '%1' must be a number").arg(QLatin1String(key)));
        return v.toDouble();
    }
    // Zero passes. Used for sizes and pen widths; positions go through num() because they may be
    // negative.
    double length(const QJsonObject& o, const char* key, double def) const {
        const double d = num(o, key, def);
        if (d < 0) fail(QStringLiteral("field '%1' must not be negative").arg(QLatin1String(key)));
        return d;
    }
    bool boolean(const QJsonObject& o, const char* key, bool def) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return def;
        if (!v.isBool()) fail(QStringLiteral("field '%1' must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }
    QString str(const QJsonObject& o, const QString& key, const QString& def) const {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return def;
        if (!v.isString()) fail(QStringLiteral("field '%1' must be a text").arg(key));
        return v.toString();
    }
    QString str(const QJsonObject& o, const char* key, const QString& def) const {
        return str(o, QString::fromLatin1(key), def);
    }
    // Finds the enum value paired with the given word, case-sensitively. A value that isn't a text
    // reads as an empty string, matches none of the words and gets the same error, which lists the
    // accepted words in table order.
    template <typename E>
    E choice(const QJsonObject& o, const char* key, E def,
             std::initializer_list<std::pair<const char*, E>> options) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return def;
        QStringList names;
        for (const auto& [n, e] : options) {
            if (v.toString() == QLatin1String(n)) return e;
            names << QLatin1String(n);
        }
        fail(QStringLiteral("field '%1' must be one of %2")
                 .arg(QLatin1String(key), names.join(QLatin1String(", "))));
    }
    // An empty text counts as absent and gives the default. "none" and "transparent" give an
    // invalid QColor, which the layout model reads as no fill.
    QColor color(const QJsonObject& o, const char* key, const QColor& def) const {
        const QString s = str(o, key, {});
        if (s.isEmpty()) return def;
        if (s == QLatin1String("none") || s == QLatin1String("transparent")) return {};
        const QColor c = QColor::fromString(s);
        if (!c.isValid()) fail(QStringLiteral("field '%1': unknown colour '%2'").arg(QLatin1String(key), s));
        return c;
    }

    // Sets where_ for its own errors and puts the caller's value back at the end.
    PageSetup page(const QJsonObject& o) {
        const QString saved = where_;
        where_ = QStringLiteral("page");
        allow(o, {"size", "width", "height", "orientation", "margins"});
        PageSetup p;
        const QString size = str(o, "size", QStringLiteral("A4"));
        // setPaper ignores case, so "a4" is accepted here although the other keywords must match
        // exactly.
        if (!p.setPaper(size)) fail(QStringLiteral("unknown paper size '%1'").arg(size));
        // p still holds the A4 size at this point, so without this check a custom paper lacking a
        // dimension would quietly take 210 or 297.
        if (p.paperName == QLatin1String("Custom") &&
            (!o.contains(QLatin1String("width")) || !o.contains(QLatin1String("height"))))
            fail(QStringLiteral("a custom paper needs width and height"));
        // The named size is just the default: "A4" with a width of 100 gives a sheet 100 by 297
        // that is still called A4. Both are for the upright sheet, even in landscape.
        p.width = length(o, "width", p.width);
        p.height = length(o, "height", p.height);
        p.orientation = choice(o, "orientation", Orientation::Portrait,
                               {{"portrait", Orientation::Portrait},
                                {"landscape", Orientation::Landscape}});
        if (o.contains(QLatin1String("margins"))) {
            const QJsonObject m = obj(o, "margins");
            allow(m, {"top", "bottom", "left", "right"});
            p.margins.top = length(m, "top", 0);
            p.margins.bottom = length(m, "bottom", 0);
            p.margins.left = length(m, "left", 0);
            p.margins.right = length(m, "right", 0);
        }
        where_ = saved;
        return p;
    }

    // f comes in by value and supplies whatever the object leaves out. With a default of Arial 10,
    // {"bold": true} gives Arial 10 bold.
    FontStyle font(const QJsonObject& o, FontStyle f) const {
        allow(o, {"family", "size", "bold", "italic", "underline", "strikeOut", "color"});
        f.family = str(o, "family", f.family);
        f.size = num(o, "size", f.size);
        // Zero is refused as well, which is why size is read with num() and checked here.
        if (f.size <= 0) fail(QStringLiteral("font size must be positive"));
        f.bold = boolean(o, "bold", f.bold);
        f.italic = boolean(o, "italic", f.italic);
        f.underline = boolean(o, "underline", f.underline);
        f.strikeOut = boolean(o, "strikeOut", f.strikeOut);
        f.color = color(o, "color", f.color);
        return f;
    }

    // Reads a list of bands for the layout or for a sub-report; inSubReport is passed on so that
    // element() can refuse a nested section. Order in the result is the order in the JSON.
    std::vector<Band> bands(const QJsonArray& list, bool inSubReport) {
        std::vector<Band> out;
        // Kinds already seen in this list. Layout::band() returns the first match, so a second
        // band of a kind would never be found through it. A sub-report's list gets its own set and
        // may repeat the kinds of its parent.
        QSet<int> kinds;
        for (int i = 0; i < list.size(); ++i) {
            const QString saved = where_;
            if (!list[i].isObject()) fail(QStringLiteral("band %1 must be an object").arg(i + 1));
            const QJsonObject o = list[i].toObject();
            // Read leniently, since it just labels errors; a name that isn't a text comes out
            // empty here and is refused by str() below.
            const QString bandName = o.value(QLatin1String("name")).toString();
            // Inside a sub-report the outer place is kept in front, as in "element 3 ('items'):
            // band 1 ('row')". Bands count from 1.
            where_ = (saved.isEmpty() ? QString() : saved + QStringLiteral(": ")) +
                     QStringLiteral("band %1").arg(i + 1) +
                     (bandName.isEmpty() ? QString() : QStringLiteral(" ('%1')").arg(bandName));
            allow(o, {"kind", "name", "height", "printOnce", "canGrow", "visible", "elements"});
            // Checked apart because choice() would turn a missing kind into a detail band.
            if (!o.contains(QLatin1String("kind"))) fail(QStringLiteral("missing field 'kind'"));
            Band b;
            b.kind = choice(o, "kind", BandKind::Detail,
                            {{"title", BandKind::Title},
                             {"pageHeader", BandKind::PageHeader},
                             {"columnHeader", BandKind::ColumnHeader},
                             {"detail", BandKind::Detail},
                             {"summary", BandKind::Summary},
                             {"pageFooter", BandKind::PageFooter}});
            if (kinds.contains(static_cast<int>(b.kind)))
                fail(QStringLiteral("a second '%1' band").arg(bandKindName(b.kind)));
            kinds.insert(static_cast<int>(b.kind));
            b.name = str(o, "name", {});
            if (!o.contains(QLatin1String("height"))) fail(QStringLiteral("missing field 'height'"));
            b.height = length(o, "height", 0);
            b.printOnce = boolean(o, "printOnce", false);
            b.canGrow = boolean(o, "canGrow", false);
            b.visible = boolean(o, "visible", true);
            const QJsonArray els = arr(o, "elements");
            const QString bandWhere = where_;
            for (const auto& v : els) {
                Element e = element(v, inSubReport);
                // where_ still names the element just read, so the message points at the section
                // and not at its band.
                if (e.kind == ElementKind::SubReport && e.mode == SubReportMode::Section &&
                    b.kind != BandKind::Detail && b.kind != BandKind::Summary)
                    fail(QStringLiteral("a section can only sit in a detail or summary band"));
                b.elements.push_back(std::move(e));
                // Takes the place back to the band before the next element replaces it.
                where_ = bandWhere;
            }
            where_ = saved;
            out.push_back(std::move(b));
        }
        return out;
    }

    // Elements are numbered from 1 through the whole document, not per band: after a first band
    // with two elements, the next band starts at element 3. A sub-report takes its number before
    // the elements inside it.
    Element element(const QJsonValue& v, bool inSubReport) {
        ++elementNo_;
        // toObject() gives an empty object for anything else, so the number is already in where_
        // when the type check below fails. The element's place replaces the band's.
        const QJsonObject o = v.toObject();
        const QString elName = o.value(QLatin1String("name")).toString();
        where_ = QStringLiteral("element %1").arg(elementNo_) +
                 (elName.isEmpty() ? QString() : QStringLiteral(" ('%1')").arg(elName));
        if (!v.isObject()) fail(QStringLiteral("must be an object"));
        // A kind that isn't a text reads as empty too, and is reported as missing.
        const QString kind = o.value(QLatin1String("kind")).toString();
        if (kind.isEmpty()) fail(QStringLiteral("missing field 'kind'"));

        Element e;
        // Set for the non-text kinds as well, though they accept no "font" key of their own.
        e.font = defaultFont_;
        e.name = str(o, "name", {});
        if (kind == QLatin1String("label")) {
            allowWith(o, {"text", "font", "align", "fill", "autoSize"});
            e.kind = ElementKind::Label;
            // Becomes the default for the "autoSize" key, which is read further down once the kind
            // is settled. Labels and memos start with true, the other text kinds with false.
            e.autoSize = true;
            e.text = str(o, "text", {});
        } else if (kind == QLatin1String("memo")) {
            allowWith(o, {"lines", "text", "font", "align", "fill", "autoSize"});
            e.kind = ElementKind::Memo;
            e.autoSize = true;
            // When both keys are present "lines" wins and "text" is not read. ["a", "b"] is stored
            // as one text with a line break between the two.
            if (o.contains(QLatin1String("lines"))) {
                QStringList lines;
                for (const auto& l : arr(o, "lines")) {
                    if (!l.isString()) fail(QStringLiteral("field 'lines' must hold texts"));
                    lines << l.toString();
                }
                e.text = lines.join(QLatin1Char('\n'));
            } else {
                e.text = str(o, "text", {});
            }
        } else if (kind == QLatin1String("dataText")) {
            allowWith(o, {"pipeline", "field", "mask", "editMask", "dateFormat", "font", "align",
                          "fill", "autoSize"});
            e.kind = ElementKind::DataText;
            dataSource(o, e);
            e.mask = str(o, "mask", {});
            e.editMask = str(o, "editMask", {});
            e.dateFormat = str(o, "dateFormat", {});
        } else if (kind == QLatin1String("dataMemo")) {
            // "autoSize" is not accepted here, so a data memo keeps false and its text is wrapped
            // within the width.
            allowWith(o, {"pipeline", "field", "wrap", "canGrow", "font", "align", "fill"});
            e.kind = ElementKind::DataMemo;
            dataSource(o, e);
            e.wrap = choice(o, "wrap", WrapMode::Words,
                            {{"words", WrapMode::Words}, {"chars", WrapMode::Chars}});
            e.canGrow = boolean(o, "canGrow", true);
        } else if (kind == QLatin1String("variable")) {
            allowWith(o, {"variable", "mask", "dateFormat", "font", "align", "fill", "autoSize"});
            e.kind = ElementKind::Variable;
            e.variable = str(o, "variable", {});
            e.mask = str(o, "mask", {});
            e.dateFormat = str(o, "dateFormat", {});
        } else if (kind == QLatin1String("systemValue")) {
            allowWith(o, {"value", "format", "font", "align", "fill", "autoSize"});
            e.kind = ElementKind::SystemValue;
            e.systemValue = choice(o, "value", SystemValueKind::PageNumber,
                                   {{"pageNumber", SystemValueKind::PageNumber},
                                    {"pageCount", SystemValueKind::PageCount},
                                    {"pageNofM", SystemValueKind::PageNofM},
                                    {"printDate", SystemValueKind::PrintDate},
                                    {"printTime", SystemValueKind::PrintTime},
                                    {"printDateTime", SystemValueKind::PrintDateTime}});
            e.format = str(o, "format", {});
        } else if (kind == QLatin1String("checkBox")) {
            // Neither a field nor a variable is required. The pen colour is called "color" for
            // check boxes and lines, but "penColor" for boxes, which also have a fill.
            allowWith(o, {"pipeline", "field", "variable", "penWidth", "color"});
            e.kind = ElementKind::CheckBox;
            e.pipeline = str(o, "pipeline", {});
            e.field = str(o, "field", {});
            e.variable = str(o, "variable", {});
            e.penWidth = length(o, "penWidth", e.penWidth);
            e.penColor = color(o, "color", e.penColor);
        } else if (kind == QLatin1String("box")) {
            allowWith(o, {"radius", "penWidth", "penColor", "fill"});
            e.kind = ElementKind::Box;
            e.radius = length(o, "radius", 0);
            e.penWidth = length(o, "penWidth", e.penWidth);
            e.penColor = color(o, "penColor", e.penColor);
            e.fill = color(o, "fill", {});
        } else if (kind == QLatin1String("line")) {
            allowWith(o, {"direction", "penWidth", "color"});
            e.kind = ElementKind::Line;
            e.direction = choice(o, "direction", LineDirection::Horizontal,
                                 {{"horizontal", LineDirection::Horizontal},
                                  {"vertical", LineDirection::Vertical}});
            e.penWidth = length(o, "penWidth", e.penWidth);
            e.penColor = color(o, "color", e.penColor);
        } else if (kind == QLatin1String("image")) {
            // A picture is optional: with neither "data" nor "source" the image stays null.
            allowWith(o, {"data", "source", "fit", "center"});
            e.kind = ElementKind::Image;
            e.fit = choice(o, "fit", ImageFit::Stretch,
                           {{"stretch", ImageFit::Stretch},
                            {"proportional", ImageFit::Proportional},
                            {"none", ImageFit::None}});
            e.center = boolean(o, "center", true);
            image(o, e);
        } else if (kind == QLatin1String("subReport")) {
            allowWith(o, {"mode", "pipeline", "bands"});
            e.kind = ElementKind::SubReport;
            e.mode = choice(o, "mode", SubReportMode::Child,
                            {{"child", SubReportMode::Child}, {"section", SubReportMode::Section}});
            // The flag is true at any depth, so a section can start from the layout's own bands
            // alone, while a child may hold further children.
            if (inSubReport && e.mode == SubReportMode::Section)
                fail(QStringLiteral("a section cannot sit inside a sub-report"));
            e.pipeline = str(o, "pipeline", {});
        } else {
            fail(QStringLiteral("unknown kind '%1'").arg(kind));
        }
        // Has to follow the kind branches, because which sizes are required depends on the kind,
        // the line direction and the sub-report mode.
        geometry(o, e);
        // An element's font is laid over the document's default, so it need name just what
        // differs.
        if (e.isText() && o.contains(QLatin1String("font"))) e.font = font(obj(o, "font"), defaultFont_);
        if (e.isText()) {
            e.align = choice(o, "align", HAlign::Left,
                             {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
            e.fill = color(o, "fill", {});
            e.autoSize = boolean(o, "autoSize", e.autoSize);
        }
        if (e.kind == ElementKind::SubReport) {
            const QString here = where_;
            const QJsonArray list = arr(o, "bands");
            // Recurses through bands() and element(), so nested sub-reports share the element
            // counter and default font.
            e.bands = bands(list, true);
            where_ = here;
            // A section starts its own page and may have page and column headers and a page
            // footer; a child fills an area of its parent's band and may not.
            for (const auto& b : e.bands)
                if (b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter ||
                    b.kind == BandKind::ColumnHeader) {
                    if (e.mode == SubReportMode::Child)
                        fail(QStringLiteral("a child sub-report has no '%1' band").arg(bandKindName(b.kind)));
                }
        }
        return e;
    }

    // Works as allow() does, with the keys shared by the element kinds added to those of one kind.
    void allowWith(const QJsonObject& o, std::initializer_list<const char*> extra) const {
        static const char* const common[] = {"kind", "name", "left", "top", "width", "height",
                                             "visible", "anchor"};
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (const char* k : common)
                if (it.key() == QLatin1String(k)) known = true;
            for (const char* k : extra)
                if (it.key() == QLatin1String(k)) known = true;
            if (!known) fail(QStringLiteral("unknown field '%1'").arg(it.key()));
        }
    }

    // Left and top may be negative; width and height may not. The checks at the end ask whether a
    // size was given, so an explicit zero is accepted.
    void geometry(const QJsonObject& o, Element& e) const {
        e.left = num(o, "left", 0);
        e.top = num(o, "top", 0);
        e.width = length(o, "width", 0);
        e.height = length(o, "height", 0);
        e.visible = boolean(o, "visible", true);
        e.anchor = choice(o, "anchor", Anchor::Top,
                          {{"top", Anchor::Top}, {"bottom", Anchor::Bottom}, {"stretch", Anchor::Stretch}});
        // A horizontal line needs a width, a vertical one a height. A child sub-report needs just
        // its height, a section neither, and other kinds need both.
        const bool needsWidth = e.kind != ElementKind::Line || e.direction == LineDirection::Horizontal;
        const bool needsHeight = (e.kind != ElementKind::Line || e.direction == LineDirection::Vertical) &&
                                 !(e.kind == ElementKind::SubReport && e.mode == SubReportMode::Section);
        if (needsWidth && e.kind != ElementKind::SubReport && !o.contains(QLatin1String("width")))
            fail(QStringLiteral("missing field 'width'"));
        if (needsHeight && !o.contains(QLatin1String("height")))
            fail(QStringLiteral("missing field 'height'"));
    }

    // The pipeline may be left empty here, but the field may not; an empty text is reported as
    // missing.
    void dataSource(const QJsonObject& o, Element& e) const {
        e.pipeline = str(o, "pipeline", {});
        e.field = str(o, "field", {});
        if (e.field.isEmpty()) fail(QStringLiteral("missing field 'field'"));
    }

    // Loads the picture while parsing, so the layout holds the pixels and doesn't need the file
    // afterwards. "data" comes before "source" when both are given.
    void image(const QJsonObject& o, Element& e) const {
        if (o.contains(QLatin1String("data"))) {
            // By default fromBase64() skips characters that don't belong, so damaged input shows
            // up when the bytes fail to load as a picture.
            const QByteArray bytes = QByteArray::fromBase64(str(o, "data", {}).toLatin1());
            if (!e.image.loadFromData(bytes)) fail(QStringLiteral("field 'data' is not a picture"));
        } else if (o.contains(QLatin1String("source"))) {
            QString src = str(o, "source", {});
            // Paths starting with ':' are Qt resources and stay as they are, like absolute ones.
            // "img/logo.png" with the base folder "/layouts" becomes "/layouts/img/logo.png"; with
            // no base folder it is resolved against the working directory.
            if (!src.startsWith(QLatin1Char(':')) && QFileInfo(src).isRelative() && !baseDir_.isEmpty())
                src = QDir(baseDir_).filePath(src);
            if (!e.image.load(src)) fail(QStringLiteral("cannot read picture '%1'").arg(src));
        }
    }

    QString name_;
    QString baseDir_;
    // Place named in error messages; empty at the top level. Methods that change it set it back or
    // leave that to their caller.
    QString where_;
    // Starts as the FontStyle defaults and is replaced at most once, before the bands are read.
    FontStyle defaultFont_;
    int elementNo_ = 0;
};

}  // namespace

// name labels errors and is the layout's name unless the JSON has its own; baseDir serves relative
// picture paths.
Layout parseLayout(const QByteArray& json, const QString& name, const QString& baseDir) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        throw core::Error(QStringLiteral("layout '%1': invalid JSON at offset %2: %3")
                              .arg(name)
                              .arg(err.offset)
                              .arg(err.errorString()));
    // An array is valid JSON too, so the top level is checked apart from the syntax.
    if (!doc.isObject())
        throw core::Error(QStringLiteral("layout '%1': the layout must be a JSON object").arg(name));
    Parser parser(name, baseDir);
    return parser.parse(doc.object());
}

// The name drops the folder and the last suffix, so "invoice.v2.json" gives "invoice.v2". The
// absolute folder is passed on so that pictures are found beside the layout whatever the working
// directory.
Layout loadLayout(const QString& path) {
    QFile file(path);
    const QFileInfo info(path);
    if (!file.open(QIODevice::ReadOnly))
        throw core::Error(QStringLiteral("layout '%1': cannot read '%2': %3")
                              .arg(info.completeBaseName(), path, file.errorString()));
    return parseLayout(file.readAll(), info.completeBaseName(), info.absolutePath());
}

}  // namespace report
