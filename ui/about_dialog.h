// CAboutDlg, the About box with its two password gates.
#pragma once

#include "ui/dialog_services.h"

#include <QDialog>

namespace vantor {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    CAboutDlg(DialogServices& services, QWidget* parent);

private:
    void LockGate();
    void AdvancedGate();

    DialogServices& services_;
};

} // namespace vantor
