#pragma once
// Layouts as JSON. The loader checks every key: an unknown key, element kind or value fails
// with a core::Error naming the layout and the element, for example
//   layout 'boletim': element 12 ('lblTitulo'): unknown field 'colour'
// Elements are numbered from 1 in file order, sub-report elements included.
//
// {
//   "name": "boletim",
//   "page": {"size": "Legal", "orientation": "portrait",
//            "margins": {"top": 12, "bottom": 8, "left": 15, "right": 13}},
//   "font": {"family": "Arial", "size": 8},           default font of every text element
//   "pipeline": "BDE_Empresa",                         optional: drives the detail band
//   "dateFormat": "dd/MM/yyyy",
//   "bands": [
//     {"kind": "pageHeader", "name": "ppHeaderBand1", "height": 90.2,
//      "printOnce": false, "canGrow": false, "elements": [
//        {"kind": "label", "name": "lblTitulo", "left": 49.5, "top": 9, "width": 54.5,
//         "height": 6, "text": "BOLETIM DE ABATE", "font": {"size": 16, "bold": true}},
//        {"kind": "subReport", "mode": "child", "pipeline": "BDE_OutraUF", "top": 117.7,
//         "height": 78.3, "bands": [{"kind": "detail", "height": 2.6, "elements": [...]}]}]}]
// }
//
// Kinds and their keys (besides kind, name, left, top, width, height, visible, anchor):
//   label        text, font, align, fill, autoSize
//   memo         lines (array) or text, font, align, fill, autoSize
//   dataText     pipeline, field, mask, editMask, dateFormat, font, align, fill, autoSize
//   dataMemo     pipeline, field, wrap ("words"|"chars"), canGrow, font, align, fill
//   variable     variable, mask, dateFormat, font, align, fill, autoSize
//   systemValue  value ("pageNumber"|"pageCount"|"pageNofM"|"printDate"|"printTime"|
//                "printDateTime"), format, font, align, fill, autoSize
//   checkBox     pipeline, field, variable, penWidth, color
//   box          radius, penWidth, penColor, fill
//   line         direction ("horizontal"|"vertical"), penWidth, color
//   image        data (base64) or source (resource or file, relative to the layout's
//                folder), fit ("stretch"|"proportional"|"none"), center
//   subReport    mode ("child"|"section"), pipeline, bands
// anchor: "top"|"bottom"|"stretch"; align: "left"|"center"|"right"; colours are names
// ("silver") or "#rrggbb"; fill "none" is transparent. Lengths in mm, sizes in points.
#include <QByteArray>
#include <QString>

#include "platform/report/layout.h"

namespace report {

// Reads a layout file; its name is the file's "name", else the file's base name.
Layout loadLayout(const QString& path);

// Parses a layout; `name` names it in errors when the JSON has no "name". Relative image
// sources are read from `baseDir`.
Layout parseLayout(const QByteArray& json, const QString& name, const QString& baseDir = {});

}  // namespace report
