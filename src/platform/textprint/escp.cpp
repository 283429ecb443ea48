/*
 * Turns a text document into the byte stream of a dot-matrix printer. The encoder walks the pages
 * in order, takes each line's runs from lineSegments and appends everything to one buffer: control
 * sequences by way of escapeBytes, texts by way of transliterate. It mirrors the printer's state
 * as it goes, so line spacing and pitch are sent only when a page changes them, and the head
 * position decides how the next run is reached. The choice of a printer family from a name is a
 * separate lookup that the encoder does not use.
 */
#include "platform/textprint/escp.h"

#include <QStringList>

#include "platform/core/error.h"

namespace textprint {

EscapeTable EscapeTable::customEpson() {
    EscapeTable t;
    t.name = QStringLiteral("Modelo Personalizado - (Epson)");
    t.eighthsSpacing = QStringLiteral("27 48");
    t.sixthsSpacing = QStringLiteral("27 50");
    t.formFeed = QStringLiteral("12");
    t.pageLength = QStringLiteral("27 67 66");
    t.bold = QStringLiteral("27 69");
    t.italic = QStringLiteral("27 52");
    t.underline = QStringLiteral("27 45 49");
    t.expanded = QStringLiteral("27 14");
    // The 10 and 12 cpi sequences lead with 18, the ESC/P cancel of condensed printing, while 17
    // and 20 cpi are a base pitch followed by 27 15. Without the 18, a wider page after a
    // condensed one would stay condensed.
    t.pitch10 = QStringLiteral("18 27 80");
    t.pitch12 = QStringLiteral("18 27 77");
    t.pitch17 = QStringLiteral("27 80 27 15");
    t.pitch20 = QStringLiteral("27 77 27 15");
    t.reset = QStringLiteral("27 80 18 20 27 53 27 70 27 45 48");
    t.initialize = QStringLiteral("27 64");
    // 15 cpi has no sequence in the model: ESC g, as every ESC/P printer that has the pitch.
    t.pitch15 = QStringLiteral("27 103");
    // ESC $, the ESC/P absolute horizontal position.
    t.absolutePosition = QStringLiteral("27 36");
    return t;
}

// An empty sequence gives no bytes, which is how a control the model lacks is left out. Repeated
// blanks are skipped, and one bad value rejects the whole sequence.
QByteArray escapeBytes(const QString& sequence) {
    QByteArray out;
    for (const QString& item : sequence.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = item.toInt(&ok);
        // toInt also yields 0 when it fails, and 0 is a legal byte, so `ok` has to be tested.
        if (!ok || v < 0 || v > 255)
            throw core::Error(QStringLiteral("Sequência de controle inválida: \"%1\"").arg(sequence));
        out.append(static_cast<char>(v));
    }
    return out;
}

// Writes exactly one byte for each QChar. The encoder advances its head by the text's size(), so a
// replacement of two letters would shift whatever follows on the line.
QByteArray transliterate(const QString& text) {
    // Latin-1 letters U+00C0..U+00FF and their plain forms; '?' where there is none.
    static const char kLatin1[] =
        "AAAAAAACEEEEIIII"   // C0..CF
        "DNOOOOOxOUUUUYTs"   // D0..DF
        "aaaaaaaceeeeiiii"   // E0..EF
        "dnooooo/ouuuuyty";  // F0..FF
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
        } else if (u >= 0xC0 && u <= 0xFF) {
            // The table must keep 64 entries in code order: "Ç" is U+00C7, index 7, which holds
            // 'C'.
            out.append(kLatin1[u - 0xC0]);
        } else if (u == 0xAA) {
            out.append('a');  // ª
        } else if (u == 0xBA || u == 0xB0) {
            out.append('o');  // º °
        } else {
            out.append('?');
        }
    }
    return out;
}

namespace {

// Serves a single run(): the buffer is not cleared at the start, and the table is held by
// reference and must outlive the encoder.
class Encoder {
public:
    explicit Encoder(const EscapeTable& t) : t_(t) {}

    QByteArray run(const TextDocument& doc) {
        send(t_.initialize);
        // Zero matches no accepted format, so the first page sends both its spacing and its pitch.
        int lpi = 0, pitch = 0;
        for (const Page& page : doc.pages()) {
            const PageFormat& f = page.format;
            if (f.linesPerInch != lpi) {
                send(f.linesPerInch == 8 ? t_.eighthsSpacing : t_.sixthsSpacing);
                lpi = f.linesPerInch;
            }
            if (f.pitch != pitch) {
                send(pitchSequence(f.pitch));
                pitch = f.pitch;
            }
            const int unit = kUnitsPerInch / f.pitch;
            for (int n = 1, end = sheetLines(page); n <= end; ++n) {
                int head = 0;  // where the print head stands, in units from the left margin
                for (const Segment& s : lineSegments(page, n)) {
                    // moveTo returns where the head really lands, rounding included, so the next
                    // gap is measured from there and errors do not add up along the line.
                    head = moveTo(s, head, unit);
                    head += static_cast<int>(s.text.size()) * charUnits(s.style, f.pitch);
                    // A pitch flag that only repeats the page's pitch, such as Normal on a 10 cpi
                    // page, needs no codes and no reset.
                    const bool styled =
                        pitchOf(s.style, f.pitch) != f.pitch || (s.style & ~pitchFlags()) != Styles();
                    // Comes after the move, because moveTo counts its blanks in the page's default
                    // pitch.
                    if (styled) switchOn(s.style, f.pitch);
                    out_.append(transliterate(s.text));
                    if (styled) {
                        send(t_.reset);
                        // The reset leaves the printer at 10 cpi; without this, the blanks and
                        // plain runs that follow on a 12 cpi page would print too wide.
                        if (f.pitch != 10) send(pitchSequence(f.pitch));
                    }
                }
                out_.append("\r\n");
            }
        }
        return out_;
    }

private:
    // 1/60 inch, the step of the absolute position.
    static constexpr int kSixtieth = kUnitsPerInch / 60;

    // Brings the head from `head` to the segment's start; returns where it stands then.
    int moveTo(const Segment& s, int head, int unit) {
        const int gap = s.at - head;
        // The gap can be negative when the previous move was rounded past the exact spot; blanks
        // cannot go back, so that case falls through.
        if (gap >= 0 && gap % unit == 0) {
            out_.append(QByteArray(gap / unit, ' '));
            return s.at;
        }
        if (!t_.absolutePosition.isEmpty()) {
            // Rounds to the nearest step of 17 units: a start at 1000 gives 1008 / 17 = 59, and
            // the head then stands at 1003.
            const int position = (s.at + kSixtieth / 2) / kSixtieth;
            send(t_.absolutePosition);
            out_.append(static_cast<char>(position & 0xFF));
            out_.append(static_cast<char>(position >> 8));
            return position * kSixtieth;
        }
        out_.append(QByteArray(s.blanks, ' '));
        return head + s.blanks * unit;
    }
    static Styles pitchFlags() {
        return StyleFlag::Normal | StyleFlag::Comp12 | StyleFlag::Comp15 | StyleFlag::Comp17 | StyleFlag::Comp20;
    }
    const QString& pitchSequence(int pitch) const {
        switch (pitch) {
            case 12: return t_.pitch12;
            case 15: return t_.pitch15;
            case 17: return t_.pitch17;
            case 20: return t_.pitch20;
            default: return t_.pitch10;
        }
    }
    void switchOn(Styles style, int defaultPitch) {
        const int p = pitchOf(style, defaultPitch);
        if (p != defaultPitch) send(pitchSequence(p));
        if (style & StyleFlag::Expanded) send(t_.expanded);
        if (style & StyleFlag::Bold) send(t_.bold);
        if (style & StyleFlag::Italic) send(t_.italic);
        if (style & StyleFlag::Underline) send(t_.underline);
    }
    // A malformed sequence throws from here and ends the encoding, so no partial stream is
    // returned.
    void send(const QString& sequence) { out_.append(escapeBytes(sequence)); }

    const EscapeTable& t_;
    QByteArray out_;
};

}  // namespace

QByteArray encode(const TextDocument& document, const EscapeTable& table) { return Encoder(table).run(document); }

// Markers match anywhere in the name and the order of the families matters: "Epson Stylus" is
// graphic because STYLUS is tried before EPSON, while "Epson LX-300" is dot-matrix.
PrinterFamily printerFamily(const QString& printerName) {
    const QString name = printerName.toUpper();
    const struct {
        PrinterFamily family;
        QStringList markers;
    } families[] = {
        {PrinterFamily::Graphic, {"GRAFICO", "HP", "DESKJET", "LASERJET", "INKJET", "STYLUS", "EPL", "USB"}},
        {PrinterFamily::EpsonDotMatrix,
         {"EPSON", "GENERICO", "LX-300", "LX-810", "FX-2170", "FX-1170", "LQ-1170", "LQ-2170", "OKIDATA"}},
        {PrinterFamily::Rima, {"RIMA", "EMILIA"}},
        {PrinterFamily::HpPcl, {"PCL"}},
        {PrinterFamily::Roll40, {"DARUMA", "SIGTRON", "SWEDA", "BEMATECH"}},
    };
    for (const auto& f : families)
        for (const QString& m : f.markers)
            if (name.contains(m)) return f.family;
    return PrinterFamily::Graphic;
}

}  // namespace textprint
