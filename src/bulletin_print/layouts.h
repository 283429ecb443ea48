#pragma once
// The graphical forms of the prints, from the library's resources.
#include <QImage>

#include "platform/report/layout.h"

namespace bulletinprint {

// The standard bulletin (front and back) and the variant printed under the company's
// ordinance parameter.
report::Layout standardLayout();
report::Layout variantLayout();
// The state's ICMS credit statement form.
report::Layout statementLayout();
// The copy marking of the standard front: "1ª via: Posto Fiscal" and "2ª via: Emitente"
// written upwards on a 44 x 122 pixel picture.
QImage copyMarking();

}  // namespace bulletinprint
