#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <vector>

namespace ui {

class DBGrid;

// A named grid style: background, text colour and font.
struct GridStyle {
    QString name;
    QColor color;
    QColor textColor;
    QFont font;
};

// A style sheet: which style paints each part of a grid (Background, Content, ContentEven,
// ContentOdd, Header, Selection, Inactive, ...).
struct GridStyleSheet {
    QString name;
    QString caption;
    QHash<QString, QString> parts;  // part -> style name
};

// The shared grid styles: 23 styles (white, grey, blue and green backgrounds; fonts "Verdana"
// and "Tahoma", or what the machine has instead) combined into the style sheets "Default"
// (plain grids) and "Default2" (banded grids), both captioned "Windows Standard".
class StyleRepository : public QObject {
    Q_OBJECT
public:
    explicit StyleRepository(QObject* parent = nullptr);
    // The repository grids use by default (created on first use, owned by the application).
    static StyleRepository* main();
    void makeMain();

    QStringList styleNames() const;
    const GridStyle* style(const QString& name) const;
    QStringList sheetNames() const;
    const GridStyleSheet* sheet(const QString& name) const;
    // The style of a part in a sheet (nullptr when the sheet has none for it).
    const GridStyle* partStyle(const QString& sheetName, const QString& part) const;

    // Paints a grid with a sheet: content colours and font, alternate rows, selection (active
    // and inactive), header.
    void apply(DBGrid* grid, const QString& sheetName = QStringLiteral("Default")) const;

private:
    void add(const QString& name, QColor color, QColor text, const QString& family, bool bold = false);
    std::vector<GridStyle> styles_;
    std::vector<GridStyleSheet> sheets_;
};

// The font family to use for `wanted`: itself when installed, else the first installed of the
// usual stand-ins (a sans serif always exists).
QString resolveFontFamily(const QString& wanted);

}  // namespace ui
