// CAxisDlg, the axis parameter dialog for X or Y, bound to its model in app/.
#pragma once

#include "app/axis_params_dialog.h"
#include "ui/dialog_services.h"
#include "ui/form_binding.h"

#include <QDialog>

namespace vantor {

class CAxisDlg : public QDialog {
    Q_OBJECT
public:
    CAxisDlg(DialogServices& services, int axis, QWidget* parent);
    const FormBinding& Binding() const { return binding_; }

    void accept() override;

private:
    void Apply(const AxisEnabling& enabling);
    DialogForm CurrentForm() const;

    DialogServices& services_;
    int axis_;
    FormBinding binding_;
    AxisEnabling enabling_;
};

} // namespace vantor
