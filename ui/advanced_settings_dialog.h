// CHData, the advanced settings dialog, bound to its model in app/.
#pragma once

#include "config/advanced_settings.h"
#include "ui/dialog_services.h"
#include "ui/form_binding.h"

#include <QDialog>

namespace vantor {

class CHData : public QDialog {
    Q_OBJECT
public:
    CHData(DialogServices& services, QWidget* parent);
    const FormBinding& Binding() const { return binding_; }

    void accept() override;

private:
    void Restore();

    DialogServices& services_;
    FormBinding binding_;
    AdvancedSettings opened_;
};

} // namespace vantor
