#pragma once
#include <QFrame>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

class QAbstractButton;
class QHBoxLayout;

namespace ui {

// A flat tool button: bold navy caption under a picture, 65 pixels wide. Its hint is the tool
// tip; with showHint off the hint is kept but not shown.
class ToolButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString caption READ text WRITE setText)
public:
    explicit ToolButton(QWidget* parent = nullptr);
    ToolButton(const QString& objectName, const QString& caption, QWidget* parent);

    void setPicture(const QIcon& icon) { setIcon(icon); }
    bool showHint() const { return showHint_; }
    void setShowHint(bool on) { showHint_ = on; }

protected:
    bool event(QEvent* e) override;

private:
    bool showHint_ = true;
};

// Pictures for the tool buttons, drawn from the style ("new", "edit", "delete", "find",
// "filter", "print", "exit", "save", "ok", "cancel", "insert", "remove", "search").
QIcon standardPicture(const QString& kind);

// The white tool-bar band of the screens: 37 pixels high with a line at the bottom; buttons
// and separators are laid out from the left.
class ToolBar : public QFrame {
    Q_OBJECT
public:
    explicit ToolBar(QWidget* parent = nullptr);
    ToolButton* addButton(ToolButton* button);
    ToolButton* addButton(const QString& objectName, const QString& caption, const QIcon& picture = {});
    // A gap (divider false) or a thin vertical line (divider true).
    QWidget* addSeparator(const QString& objectName, bool divider);
    void addStretch();
    QHBoxLayout* layout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QHBoxLayout* layout_;
};

// An item of a pop-up menu. Its shortcut works while the focus is on the control the menu is
// attached to (or inside it), also when the item is hidden, but only while it is enabled.
// Choosing it clicks its linked button (a disabled button ignores the click) and emits clicked.
class MenuItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    MenuItem(const QString& objectName, QMenu* menu);

    QString caption() const;
    void setCaption(const QString& c);
    QKeySequence shortcut() const { return shortcut_; }
    void setShortcut(const QKeySequence& s);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isVisible() const { return visible_; }
    void setVisible(bool on);
    QAbstractButton* button() const { return button_; }
    void setButton(QAbstractButton* b) { button_ = b; }
    bool isSeparator() const;
    QAction* action() const { return action_; }
    // What choosing the item does (nothing while disabled).
    void click();

signals:
    void clicked();

private:
    void sync();
    QAction* action_;
    QKeySequence shortcut_;
    bool enabled_ = true;
    bool visible_ = true;
    QPointer<QAbstractButton> button_;
};

// A context menu of a screen or of one of its controls.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);
    ~PopupMenu() override;

    MenuItem* addItem(const QString& objectName, const QString& caption, const QKeySequence& shortcut = {},
                      QAbstractButton* button = nullptr);
    MenuItem* addSeparatorItem(const QString& objectName);
    QList<MenuItem*> items() const;
    MenuItem* item(const QString& objectName) const;

    // Shows on right click over `control` and makes the shortcuts work inside it.
    void attachTo(QWidget* control);
    void detachFrom(QWidget* control);

    // Runs the first enabled item whose shortcut is `keys`, looking at the menus of `focus`
    // and its parents up to its window. True when one ran.
    static bool dispatchShortcut(QWidget* focus, const QKeySequence& keys);

private:
    QList<MenuItem*> items_;
};

}  // namespace ui
