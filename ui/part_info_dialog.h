// CPortDlg, the part information dialog, bound to its model in app/.
#pragma once

#include "ui/dialog_services.h"
#include "ui/form_binding.h"

#include <QDialog>

namespace vantor {

class CPortDlg : public QDialog {
    Q_OBJECT
public:
    CPortDlg(DialogServices& services, QWidget* parent);
    const FormBinding& Binding() const { return binding_; }

    void accept() override;

private:
    DialogServices& services_;
    FormBinding binding_;
};

} // namespace vantor
