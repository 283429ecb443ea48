/*
 * Loads three report layouts from the library's built-in resources and draws the copy marking.
 * Each layout function goes through layoutResource(), which registers the resources before the
 * first load.
 */
#include <QFont>
#include <QPainter>
#include <cmath>

#include "bulletin_print/layouts.h"
#include "platform/report/layoutjson.h"
#include "platform/report/report.h"

// Resources of a static library are registered by hand, outside any namespace.
static void registerBulletinPrintResources() {
    Q_INIT_RESOURCE(bulletin_print);
    Q_INIT_RESOURCE(statement_print);
}

namespace bulletinprint {

namespace {

report::Layout layoutResource(const QString& path) {
    // A function-local static is initialised once, so the registration runs on the first call
    // only.
    static const bool registered = (registerBulletinPrintResources(), true);
    Q_UNUSED(registered);
    return report::loadLayout(path);
}

}  // namespace

report::Layout standardLayout() { return layoutResource(QStringLiteral(":/bulletin_print/layouts/boletim_abate.json")); }

report::Layout statementLayout() {
    return layoutResource(QStringLiteral(":/icms_statement/layouts/demonstrativo_icms.json"));
}

report::Layout variantLayout() {
    return layoutResource(QStringLiteral(":/bulletin_print/layouts/boletim_abate_portaria.json"));
}

QImage copyMarking() {
    QImage img(44, 122, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    // Written upwards: the picture turned a quarter counter-clockwise.
    p.translate(0, img.height());
    p.rotate(-90);
    // After the turn, x runs up the picture and y from left to right, so the area is 122 wide and
    // 44 high. The first text gets y 4 to 22, in the left half, and the second y 22 to 40, in the
    // right.
    const QRect lines(0, 0, img.height(), img.width());
    p.drawText(lines.adjusted(0, 4, 0, -img.width() / 2), Qt::AlignCenter, QStringLiteral("1ª via: Posto Fiscal"));
    p.drawText(lines.adjusted(0, img.width() / 2, 0, -4), Qt::AlignCenter, QStringLiteral("2ª via: Emitente"));
    return img;
}

}  // namespace bulletinprint
