/*
 * Parses a mask once, in the constructor, into a list of slots, each a literal or a mask
 * character, and from then on works from that list alone. The Qt mask, the typed characters, the
 * stored value and the shown text all come from walking the slots in order. The walks over a text
 * step through it in parallel with the slots, so they must agree on which slots take up a
 * position. With no slots, texts and values pass through unchanged.
 */
#include "platform/ui/editmask.h"

#include <QStringList>

namespace ui {

namespace {

// Splits at the ';' that are not escaped.
QStringList splitFields(const QString& m) {
    QStringList out;
    QString cur;
    for (int i = 0; i < m.size(); ++i) {
        // The backslash stays in the field with its character, so an escaped ';' does not split
        // here and the constructor can still tell it is a literal.
        if (m[i] == u'\\' && i + 1 < m.size()) {
            cur += m[i];
            cur += m[++i];
        } else if (m[i] == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += m[i];
        }
    }
    out << cur;
    return out;
}

bool isQtSpecial(QChar c) {
    // A literal found here needs a backslash in the Qt mask, or Qt would read it as a mask
    // character: a literal D goes out as \D.
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><![]{};\\");
    return special.contains(c);
}

}  // namespace

EditMask::EditMask(const QString& hostMask) {
    if (hostMask.isEmpty()) return;
    const QStringList f = splitFields(hostMask);
    const QString body = f.value(0);
    // Without a second field the literals are kept; only "0" turns that off.
    if (f.size() > 1) saveLiterals_ = f[1].trimmed() != u"0";
    if (f.size() > 2 && !f[2].isEmpty()) blank_ = f[2][0];
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        switch (c.unicode()) {
        case u'!':
            continue;  // trims blanks in the host's control; nothing to show
        case u'>':
        case u'<':
            if (c == u'<' && i + 1 < body.size() && body[i + 1] == u'>') {
                // "<>" becomes one '!' slot, which is Qt's sign for ending case conversion.
                slots_.push_back({false, QChar(u'!')});
                ++i;
            } else {
                slots_.push_back({false, c});
            }
            continue;
        case u'\\':
            if (i + 1 < body.size()) slots_.push_back({true, body[++i]});
            continue;
        case u'L':
        case u'l':
        case u'A':
        case u'a':
        case u'C':
        case u'c':
        case u'0':
        case u'9':
        case u'#':
            slots_.push_back({false, c});
            continue;
        case u'_':
            slots_.push_back({true, QChar(u' ')});
            continue;
        default:
            slots_.push_back({true, c});
        }
    }
}

QString EditMask::qtInputMask() const {
    if (slots_.empty()) return {};
    QString out;
    for (const Slot& s : slots_) {
        if (s.literal) {
            if (isQtSpecial(s.ch)) out += u'\\';
            out += s.ch;
            continue;
        }
        switch (s.ch.unicode()) {
        case u'L': out += u'A'; break;
        case u'l': out += u'a'; break;
        case u'A': out += u'N'; break;
        case u'a': out += u'n'; break;
        case u'C': out += u'X'; break;
        case u'c': out += u'x'; break;
        // The digits swap: Qt's 9 requires a digit and its 0 leaves it optional, so "99/99" goes
        // out as "00/00".
        case u'0': out += u'9'; break;
        case u'9': out += u'0'; break;
        default: out += s.ch; break;  // '#', case switches
        }
    }
    out += u';';
    out += blank_;
    return out;
}

namespace {
bool isCaseSwitch(QChar c) { return c == u'>' || c == u'<' || c == u'!'; }
}  // namespace

QString EditMask::typedChars(const QString& shown) const {
    QString out;
    int pos = 0;
    for (const Slot& s : slots_) {
        // Case switches take up no position in the shown text, so they must not advance pos.
        if (!s.literal && isCaseSwitch(s.ch)) continue;
        const QChar c = pos < shown.size() ? shown[pos] : QChar(u' ');
        ++pos;
        if (s.literal) continue;
        out += (c == blank_) ? QChar(u' ') : c;
    }
    return out;
}

QString EditMask::valueFromText(const QString& shown) const {
    if (slots_.empty()) return shown;
    // A text showing only literals and blanks, such as "__/__/____", is stored as empty.
    if (typedChars(shown).trimmed().isEmpty()) return {};
    // Gaps close up: with the mask "00.000;0", "12.3_4" gives "1234".
    if (!saveLiterals_) return typedChars(shown).remove(u' ');
    QString out;
    int pos = 0;
    for (const Slot& s : slots_) {
        if (!s.literal && isCaseSwitch(s.ch)) continue;
        const QChar c = pos < shown.size() ? shown[pos] : QChar(u' ');
        ++pos;
        out += (!s.literal && c == blank_) ? QChar(u' ') : c;
    }
    while (out.endsWith(u' ')) out.chop(1);
    return out;
}

QString EditMask::textForValue(const QString& value) const {
    if (slots_.empty() || saveLiterals_) return value;
    // Only the typed characters are stored: lay them over the mask.
    QString out;
    int v = 0;
    for (const Slot& s : slots_) {
        if (!s.literal && isCaseSwitch(s.ch)) continue;
        if (s.literal) {
            out += s.ch;
        } else {
            // A short value is padded with spaces and characters beyond the last slot are dropped:
            // "1234" over "00.000" shows as "12.34 ".
            out += v < value.size() ? value[v] : QChar(u' ');
            ++v;
        }
    }
    return out;
}

}  // namespace ui
