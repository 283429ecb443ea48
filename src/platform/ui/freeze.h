#pragma once
#include <QPointer>
#include <QStringList>
#include <vector>

class QWidget;

namespace ui {

// A control as a frozen screen found it.
struct SavedControl {
    QPointer<QObject> object;
    QString className;  // the host's class name: "TSpeedButton", "TMenuItem", "TDBGrid", "TDBEdit" ...
    bool enabled = true;
    bool readOnly = false;
};

// The host's class name of one of our controls (empty for anything else).
QString hostClassName(const QObject* object);

// Freezes a screen to looking only: walks its components in creation order; every tool button
// and menu item not named in `keep` is disabled, every data grid made read-only. Returns what
// it changed, with the states it found.
std::vector<SavedControl> freezeControls(QObject* screen, const QStringList& keep);
// Makes every data-aware edit under `container` read-only (or back); returns the previous
// states for thawControls.
std::vector<SavedControl> setDataControlsReadOnly(QWidget* container, bool readOnly);
// Gives every saved control its saved state back.
void thawControls(const std::vector<SavedControl>& saved);

}  // namespace ui
