/*
 * Holds a fixed table of named grid styles and two sheets that map grid parts to them, and paints
 * grids from these. The constructor fills both tables and nothing changes them later, so the
 * pointers that the lookups return stay valid as long as the repository lives. Painting goes from
 * sheet name to part to style name to style, and a part that can't be resolved is skipped. One
 * repository at a time is the main one, remembered in a slot that does not own it.
 */
#include "platform/ui/styles.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QPointer>

#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"

namespace ui {

QString resolveFontFamily(const QString& wanted) {
    const QStringList families = QFontDatabase::families();
    auto has = [&families](const QString& f) { return families.contains(f, Qt::CaseInsensitive); };
    if (has(wanted)) return wanted;
    for (const char* f : {"Verdana", "Tahoma", "DejaVu Sans", "Liberation Sans", "Arial"})
        if (has(QString::fromLatin1(f))) return QString::fromLatin1(f);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

namespace {

// A QPointer clears itself when the repository is destroyed, so main() then creates a new one
// instead of returning a dangling pointer.
QPointer<StyleRepository>& mainSlot() {
    static QPointer<StyleRepository> r;
    return r;
}

}  // namespace

void StyleRepository::add(const QString& name, QColor color, QColor text, const QString& family, bool bold) {
    // The family is resolved once, here, so the stored font already names one the machine has.
    QFont f(resolveFontFamily(family));
    f.setPointSize(8);
    f.setBold(bold);
    styles_.push_back({name, color, text, f});
}

StyleRepository::StyleRepository(QObject* parent) : QObject(parent) {
    const QColor white(255, 255, 255), grey(212, 208, 200), lightGrey(240, 240, 240), darkGrey(192, 192, 192),
        blue(10, 36, 106), lightBlue(198, 222, 255), green(200, 240, 200), black(0, 0, 0);
    const QString verdana = QStringLiteral("Verdana"), tahoma = QStringLiteral("Tahoma");
    // Plain grids.
    add(QStringLiteral("cxStyle1"), white, black, verdana);             // Background
    add(QStringLiteral("cxStyle2"), white, black, verdana);             // Content
    add(QStringLiteral("cxStyle3"), white, black, verdana);             // ContentEven
    add(QStringLiteral("cxStyle4"), lightGrey, black, verdana);         // ContentOdd
    add(QStringLiteral("cxStyle5"), grey, black, tahoma);               // FilterBox
    add(QStringLiteral("cxStyle6"), grey, black, tahoma, true);         // Footer
    add(QStringLiteral("cxStyle7"), darkGrey, black, tahoma, true);     // Group
    add(QStringLiteral("cxStyle8"), grey, black, tahoma);               // GroupByBox
    add(QStringLiteral("cxStyle9"), grey, black, tahoma);               // Header
    add(QStringLiteral("cxStyle10"), darkGrey, black, verdana);         // Inactive
    add(QStringLiteral("cxStyle11"), green, black, verdana);            // IncSearch
    add(QStringLiteral("cxStyle12"), grey, black, tahoma);              // Indicator
    add(QStringLiteral("cxStyle13"), white, QColor(0, 0, 128), tahoma); // Preview
    add(QStringLiteral("cxStyle14"), blue, white, verdana);             // Selection
    // Banded grids.
    add(QStringLiteral("cxStyle15"), white, black, verdana);            // Background
    add(QStringLiteral("cxStyle16"), grey, black, tahoma);              // BandBackground
    add(QStringLiteral("cxStyle17"), grey, black, tahoma, true);        // BandHeader
    add(QStringLiteral("cxStyle18"), white, black, verdana);            // Content
    add(QStringLiteral("cxStyle19"), lightBlue, black, verdana);        // ContentEven
    add(QStringLiteral("cxStyle20"), white, black, verdana);            // ContentOdd
    add(QStringLiteral("cxStyle21"), green, black, tahoma, true);       // Footer
    add(QStringLiteral("cxStyle22"), grey, black, tahoma);              // Header
    add(QStringLiteral("cxStyle23"), darkGrey, black, verdana);         // Inactive

    GridStyleSheet plain{QStringLiteral("Default"), QStringLiteral("Windows Standard"), {}};
    const char* plainParts[] = {"Background", "Content", "ContentEven", "ContentOdd", "FilterBox", "Footer", "Group",
                                "GroupByBox", "Header", "Inactive", "IncSearch", "Indicator", "Preview", "Selection"};
    // Style numbers follow the order of the names: index 0, Background, gets cxStyle1 and index
    // 13, Selection, gets cxStyle14. Reordering the names without renumbering the styles above
    // breaks the pairing.
    for (int i = 0; i < 14; ++i) plain.parts.insert(QString::fromLatin1(plainParts[i]), QStringLiteral("cxStyle%1").arg(i + 1));
    GridStyleSheet banded{QStringLiteral("Default2"), QStringLiteral("Windows Standard"), {}};
    const char* bandedParts[] = {"Background", "BandBackground", "BandHeader", "Content", "ContentEven",
                                 "ContentOdd", "Footer", "Header", "Inactive"};
    // The banded styles start at 15, so index 8, Inactive, gives cxStyle23.
    for (int i = 0; i < 9; ++i) banded.parts.insert(QString::fromLatin1(bandedParts[i]), QStringLiteral("cxStyle%1").arg(i + 15));
    // The banded styles include none for the selection, so this sheet shares the plain one.
    banded.parts.insert(QStringLiteral("Selection"), QStringLiteral("cxStyle14"));
    sheets_.push_back(plain);
    sheets_.push_back(banded);
}

StyleRepository* StyleRepository::main() {
    if (!mainSlot()) {
        auto* r = new StyleRepository(Application::instance());
        r->setObjectName(QStringLiteral("Main_StyleRepository"));
        mainSlot() = r;
    }
    return mainSlot();
}

// A former main repository is not deleted; main() just stops returning it.
void StyleRepository::makeMain() { mainSlot() = this; }

QStringList StyleRepository::styleNames() const {
    QStringList out;
    for (const auto& s : styles_) out << s.name;
    return out;
}

const GridStyle* StyleRepository::style(const QString& name) const {
    for (const auto& s : styles_)
        if (s.name == name) return &s;
    return nullptr;
}

QStringList StyleRepository::sheetNames() const {
    QStringList out;
    for (const auto& s : sheets_) out << s.name;
    return out;
}

const GridStyleSheet* StyleRepository::sheet(const QString& name) const {
    for (const auto& s : sheets_)
        if (s.name == name) return &s;
    return nullptr;
}

// Returns null for an unknown sheet, for a part the sheet leaves out and for a style name that is
// not in the table.
const GridStyle* StyleRepository::partStyle(const QString& sheetName, const QString& part) const {
    const GridStyleSheet* sh = sheet(sheetName);
    if (!sh) return nullptr;
    auto it = sh->parts.find(part);
    return it == sh->parts.end() ? nullptr : style(*it);
}

void StyleRepository::apply(DBGrid* grid, const QString& sheetName) const {
    if (!grid || !sheet(sheetName)) return;
    auto part = [&](const char* p) { return partStyle(sheetName, QString::fromLatin1(p)); };
    // The steps below change a copy, which takes effect only with setPalette(), after later parts
    // have overridden earlier ones.
    QPalette pal = grid->palette();
    if (const GridStyle* c = part("Content")) {
        pal.setColor(QPalette::Base, c->color);
        pal.setColor(QPalette::Text, c->textColor);
        grid->setFont(c->font);
    }
    const GridStyle* even = part("ContentEven");
    const GridStyle* odd = part("ContentOdd");
    // The even colour replaces the Base set from Content, since Qt paints row 0 and every second
    // row after it with Base and the others with AlternateBase. In Default that is white against
    // (240, 240, 240), so alternation is switched on; equal colours switch it off.
    if (even && odd) {
        pal.setColor(QPalette::Base, even->color);
        pal.setColor(QPalette::AlternateBase, odd->color);
        grid->setAlternatingRowColors(even->color != odd->color);
    }
    if (const GridStyle* s = part("Selection")) {
        for (auto g : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(g, QPalette::Highlight, s->color);
            pal.setColor(g, QPalette::HighlightedText, s->textColor);
        }
    }
    // Must follow the Selection step, which wrote both groups: in Default a selected row is dark
    // blue with white text in the active window and grey with black text elsewhere.
    if (const GridStyle* s = part("Inactive")) {
        pal.setColor(QPalette::Inactive, QPalette::Highlight, s->color);
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, s->textColor);
    }
    grid->setPalette(pal);
    if (const GridStyle* h = part("Header")) {
        // The arg() with three strings fills %1 to %3 in one go, and the next two calls fill %4
        // and %5. For Default the colours become #d4d0c8 and #000000, the size is 8 and the weight
        // text is empty, as its Header is not bold.
        grid->horizontalHeader()->setStyleSheet(
            QStringLiteral("QHeaderView::section { background-color: %1; color: %2; font-family: \"%3\"; "
                           "font-size: %4pt; %5 border: 1px solid #808080; border-left: none; border-top: none; "
                           "padding: 1px 3px; }")
                .arg(h->color.name(), h->textColor.name(), h->font.family())
                .arg(h->font.pointSize())
                .arg(h->font.bold() ? QStringLiteral("font-weight: bold;") : QString()));
    }
    // Measured after setFont() above, so the rows fit the new font: a font 13 pixels high gives
    // rows of 19.
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 6);
}

}  // namespace ui
