#pragma once
// What the companion screens of the bulletin browse screen share: the selected bulletin as
// they see it at the moment they run, the one-use modal showing, and the immediate write of
// a maintenance grid's posted rows.
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>

#include "platform/ui/application.h"
#include "platform/ui/form.h"

class QAbstractButton;
class QWidget;

namespace db {
class Query;
}
namespace ui {
class DBGrid;
}

// A column of the browse screen's current bulletin; null when there is none.
QVariant selectedBulletinValue(const QString& fieldName);
// The key of the current bulletin, 0 when the bulletin list is empty.
double selectedBulletinId();

// Writes every change the query holds and forgets it as written. When the database refuses,
// the changes stay held (and on the screen) and the error travels on.
void writeHeldChanges(db::Query& query);

// The maintenance grids of the printed rows share their editing rules:
// a field a row must hold before it posts, and the message when it is empty;
struct RequiredField {
    const char* field;
    const char* message;            // UTF-8, marked QT_TRANSLATE_NOOP("RequiredField", ...)
    const char* caption = nullptr;  // the same; named after the message when given
};
// the first empty field's message is shown and the post stops silently;
void requireFields(db::Query& row, std::initializer_list<RequiredField> fields);
// Enter moves on as Tab does;
void enterMovesOn(QWidget* grid, int key);
// a stored row is deleted after the user's confirmation, and the delete is written at once;
void deleteCurrentRow(db::Query& query);
// on closing, a row being edited, or changes the database refused earlier, are written.
void writeOnClose(db::Query& query);

// The session user's rights over a maintenance grid's rows. What he may not do is not
// offered (buttons off, no cell editor) and the list itself refuses it with a message.
struct RowRights {
    bool insert = true, update = true, remove = true;
};
RowRights applyRowRights(db::Query& rows, ui::DBGrid& grid, QAbstractButton* insertButton,
                         QAbstractButton* deleteButton);
// A maintenance grid opening on a bulletin without rows offers to have them computed as the
// print would, so that what is edited is what prints. True when they were computed.
bool offerRowsFromTheDay(const RowRights& rights, const std::function<bool()>& hasRows,
                         const std::function<void()>& generate);
// Puts the current row into editing (a new row when the list is empty) when the user may.
void editIfAllowed(db::Query& rows, const RowRights& rights);

// Creates a screen into its global reference, shows it modally and releases it once it has
// closed, also when showing fails.
template <typename T>
ui::ModalResult showCompanion(T*& ref) {
    T* form = ui::Application::instance()->createForm(ref);
    struct Release {
        T*& ref;
        T* form;
        ~Release() {
            if (ref == form) ref = nullptr;
            form->release();
        }
    } release{ref, form};
    return form->showModal();
}
