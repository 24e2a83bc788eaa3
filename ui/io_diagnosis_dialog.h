// CExamin, the I/O diagnosis dialog, and CExaminStsDlg, the axis status words: both read the card
// on their own timer while the status monitor is paused by the command that opens them.
#pragma once

#include "ui/dialog_services.h"

#include <QDialog>
#include <QTimer>

#include <array>

class QCheckBox;
class QLineEdit;

namespace vantor {

class CExamin : public QDialog {
    Q_OBJECT
public:
    CExamin(MachineContext& machine, QWidget* parent);
    // One refresh, as the timer makes it.
    void Refresh();

private:
    MachineContext& machine_;
    QTimer timer_;
    std::array<QCheckBox*, 16> inputs_{};
    std::array<QCheckBox*, 16> outputs_{};
    std::array<QCheckBox*, 8> axis_{};
};

class CExaminStsDlg : public QDialog {
    Q_OBJECT
public:
    CExaminStsDlg(MachineContext& machine, QWidget* parent);
    void Refresh();
    void done(int result) override;

private:
    MachineContext& machine_;
    QTimer timer_;
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
};

} // namespace vantor
