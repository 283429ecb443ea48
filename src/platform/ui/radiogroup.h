#pragma once
// A titled group of radio buttons laid out in columns, chosen by item index (-1: none).
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QGridLayout;
class QRadioButton;

namespace ui {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const;
    void setColumns(int columns);
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* button(int index) const;

signals:
    void itemIndexChanged(int index);

private:
    void relayout();
    QGridLayout* layout_;
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    int columns_ = 1;
};

}  // namespace ui
