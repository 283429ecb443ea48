#pragma once
#include <QString>

namespace db {

// What a column holds. Numbers are doubles; date-times are QDateTime; memos are long texts;
// blobs are bytes. NULL is an invalid QVariant in every kind.
enum class FieldKind { Text, Number, DateTime, Memo, Blob };

struct ColumnInfo {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0;  // declared text width, 0 when unknown
};

}  // namespace db
