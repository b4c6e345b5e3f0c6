#pragma once
// The dialogs the program shows to its users: Qt's message, input, printer and
// file dialogs, application-modal.

#include "platform/ui/dialogs.h"

namespace ui {

class QtDialogs : public DialogProvider {
public:
    Answer message(const DialogRequest &request) override;
    std::optional<QString> input(const DialogRequest &request) override;
    std::optional<PrinterChoice> printer(const DialogRequest &request) override;
    QString saveFileName(const DialogRequest &request) override;
    QString openFileName(const DialogRequest &request) override;
};

}  // namespace ui
