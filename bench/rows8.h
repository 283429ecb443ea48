#pragma once
// The eight-column table both engines' fetch benchmarks read: its rows, the dataset's reading
// loop, and the date parsing a plain peer loop does.
#include <QDateTime>

#include "platform/db/driver.h"

namespace bench {

constexpr const char* kRows8Table =
    "CREATE TABLE ROWS8 (ID NUMBER PRIMARY KEY, CODE NUMBER, NAME VARCHAR2(40), NOTE VARCHAR2(60),"
    " AMOUNT NUMBER, DAY DATE, WEIGHT NUMBER, STATE VARCHAR2(2))";
constexpr const char* kRows8Select = "SELECT ID, CODE, NAME, NOTE, AMOUNT, DAY, WEIGHT, STATE FROM ROWS8";

// Binds row i's eight values (a third of the notes and a fifth of the weights NULL).
void bindRows8(db::Statement& insert, int i);

// Reads every cell of kRows8Select through a dataset on the default database; returns the
// non-null cells.
double readRows8WithDataset();

// 'YYYY-MM-DD HH:MM:SS' as a local date-time, read digit by digit.
QDateTime peerDate(const char* s);

}  // namespace bench
