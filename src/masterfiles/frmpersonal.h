#pragma once
// "Area de Personal": the staff file T_PERSONAL, at most nine members (the
// tills have nine vendor buttons).

#include "masterfiles/frmpartes.h"

class FrmPersonal : public FrmPartes {
    Q_OBJECT
public:
    explicit FrmPersonal(FrmPadre &padre);
};
