/*
 * Parses a UTF-8 text file of component translations and serves the active language's texts to Qt
 * as an installed translator. load() collects languages and sections in local variables, checks
 * them as a whole and only then replaces the members, so a failure on the way leaves the previous
 * texts in use. Lookups then go from Qt through translate() to text(), which joins context and
 * source into the same "context|source" key the parser stored. The installed_ flag records whether
 * the application holds this object, and load(), raise() and deactivate() keep it in step with
 * their install and remove calls.
 */
#include "platform/ui/localizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringDecoder>

#include "platform/core/error.h"

namespace ui {

namespace {

QString unescape(const QString& s) {
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // A backslash at the very end has no partner, so it is copied as it stands.
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            if (c == u'n') out += u'\n';
            else if (c == u't') out += u'\t';
            else out += c;  // \\, \=, \; and \# stand for themselves
        } else {
            out += s[i];
        }
    }
    return out;
}

// Finds the first "=" that no backslash escapes, or -1. In "A|x\=y=z" the "=" at 4 is skipped and
// 6 is returned, giving the key "A|x=y" and the value "z" after unescape().
int separatorAt(const QString& s) {
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        if (s[i] == u'=') return i;
    }
    return -1;
}

}  // namespace

ComponentLocalizer::ComponentLocalizer(QObject* parent) : QTranslator(parent) {}

ComponentLocalizer::~ComponentLocalizer() { deactivate(); }

QString ComponentLocalizer::defaultPath() {
    return QCoreApplication::applicationDirPath() + u'/' + fileName();
}

bool ComponentLocalizer::load(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        // Something that exists under this name but is no file, such as a folder, is an error;
        // only a missing one yields false.
        if (QFileInfo::exists(path))
            throw core::Error(QStringLiteral("Translation file '%1' is not a file").arg(path));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw core::Error(QStringLiteral("Cannot read the translation file '%1': %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // Stateless makes a character cut off at the end of the file count as an error instead of
    // being held back for a next call.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString content = decode(bytes);
    if (decode.hasError())
        throw core::Error(QStringLiteral("Translation file '%1' is not UTF-8 text").arg(path));
    // trimmed() does not remove a byte order mark; left in place it would hide the "[" of a header
    // on the first line.
    if (content.startsWith(QChar(0xFEFF))) content.remove(0, 1);

    // Always throws, so the code after each check can rely on the condition it tested.
    auto fail = [&path](int line, const QString& what) {
        throw core::Error(QStringLiteral("Translation file '%1', line %2: %3").arg(path).arg(line).arg(what));
    };
    QMap<int, QString> langs;
    QHash<QString, QHash<QString, QString>> sections;
    QHash<QString, int> sectionLine;
    QString section;
    const QStringList lines = content.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        // Trimming also drops the "\r" of Windows line ends.
        const QString t = lines[n].trimmed();
        if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#')) continue;
        if (t.startsWith(u'[')) {
            if (!t.endsWith(u']')) fail(lineNo, QStringLiteral("section header without ']'"));
            section = t.mid(1, t.size() - 2).trimmed();
            if (section.isEmpty()) fail(lineNo, QStringLiteral("empty section name"));
            if (sectionLine.contains(section)) fail(lineNo, QStringLiteral("section [%1] appears twice").arg(section));
            sectionLine.insert(section, lineNo);
            // The entry is created even if no text follows, so that an empty section is also
            // checked against the language list below.
            if (section.compare(u"Languages", Qt::CaseInsensitive) != 0) sections[section];
            continue;
        }
        if (section.isEmpty()) fail(lineNo, QStringLiteral("text outside a section"));
        const int eq = separatorAt(t);
        if (eq < 0) fail(lineNo, QStringLiteral("expected KEY=VALUE"));
        // Split and trimmed before unescaping: an escaped "=" stays in its part, and a "\n"
        // written at an edge survives the trimming.
        const QString key = unescape(t.left(eq).trimmed());
        const QString value = unescape(t.mid(eq + 1).trimmed());
        if (section.compare(u"Languages", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int index = key.toInt(&ok);
            if (!ok || index < 0) fail(lineNo, QStringLiteral("a language is numbered from 0: '%1'").arg(key));
            if (value.isEmpty()) fail(lineNo, QStringLiteral("language %1 has no name").arg(index));
            if (langs.contains(index)) fail(lineNo, QStringLiteral("language %1 appears twice").arg(index));
            langs.insert(index, value);
        } else {
            // The first bar divates context from text and both must be non-empty; later bars
            // belong to the text.
            const int bar = key.indexOf(u'|');
            if (bar <= 0 || bar == key.size() - 1) fail(lineNo, QStringLiteral("expected Context|Text before '='"));
            // A key repeated within a section takes the last value.
            sections[section].insert(key, value);
        }
    }
    QStringList names;
    for (auto it = langs.cbegin(); it != langs.cend(); ++it) {
        // The map runs in ascending order, so the count of names so far is the number expected
        // next: with 0, 1, 3 the check fails at 3, when two names are held.
        if (it.key() != names.size())
            fail(sectionLine.value(QStringLiteral("Languages")), QStringLiteral("languages must be numbered 0, 1, 2 ..."));
        if (names.contains(it.value()))
            fail(sectionLine.value(QStringLiteral("Languages")), QStringLiteral("language '%1' is listed twice").arg(it.value()));
        names << it.value();
    }
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        if (!names.contains(it.key()))
            fail(sectionLine.value(it.key()), QStringLiteral("section [%1] is not a listed language").arg(it.key()));

    languages_ = names;
    // With no languages listed the name is empty; the texts are then cleared and nothing is
    // installed, yet load() returns true.
    active_ = names.size() >= 2 ? names[1] : names.value(0);
    texts_ = active_.isEmpty() ? QHash<QString, QString>() : sections.value(active_);
    if (installed_) {
        QCoreApplication::removeTranslator(this);
        installed_ = false;
    }
    if (!active_.isEmpty()) installed_ = QCoreApplication::installTranslator(this);
    return true;
}

void ComponentLocalizer::raise() {
    if (!installed_ || !QCoreApplication::instance()) return;
    // Qt asks the most recently installed translator first, so removing and installing again moves
    // this one to the front.
    QCoreApplication::removeTranslator(this);
    installed_ = QCoreApplication::installTranslator(this);
}

void ComponentLocalizer::deactivate() {
    // The application object may already be gone when the destructor calls this. The loaded texts
    // stay, so text() still answers afterwards.
    if (installed_ && QCoreApplication::instance()) QCoreApplication::removeTranslator(this);
    installed_ = false;
}

QString ComponentLocalizer::text(const QString& context, const QString& source) const {
    return texts_.value(context + u'|' + source);
}

// A pair without an entry gives a null string, on which Qt goes on to the next translator.
// Disambiguation and plural count are ignored.
QString ComponentLocalizer::translate(const char* context, const char* sourceText, const char*, int) const {
    if (!context || !sourceText) return {};
    return text(QString::fromUtf8(context), QString::fromUtf8(sourceText));
}

}  // namespace ui
