// CPunchDlg, the zero-point and plate setup dialog, bound to its model in app/.
#pragma once

#include "app/zero_point_dialog.h"
#include "ui/dialog_services.h"
#include "ui/form_binding.h"

#include <QDialog>

#include <functional>

namespace vantor {

class CPunchDlg : public QDialog {
    Q_OBJECT
public:
    CPunchDlg(DialogServices& services, QWidget* parent);
    const FormBinding& Binding() const { return binding_; }

    void accept() override;

private:
    QWidget* Control(int control);
    // Runs one event of the model between reading the controls and showing its result.
    void Event(const std::function<void()>& event);
    void ShowModel();

    DialogServices& services_;
    FormBinding binding_;
    ZeroPointDialog model_;
};

} // namespace vantor
