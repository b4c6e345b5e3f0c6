/*
 * Takes a quotation code typed by the user and hands it, with the session and today's date, to
 * Conversion::Duplicar, then tells the outcome in a message box. Mostrar reuses the window already
 * open in the parent or makes a new one, and a click on the duplicate button leads to
 * CmdCliente_Click, where the one call does the copying. The window stays open after each attempt
 * with the typed text untouched, so another code can be entered straight away.
 */
#include "sales/frmclonarpresupuesto.h"
#include "platform/os/reloj.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "sales/conversion.h"
#include "shell/frmpadre.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Duplicar Presupuesto");

}  // namespace

FrmClonarPresupuesto::FrmClonarPresupuesto(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmClonarPresupuesto"));
    setWindowTitle(Caption);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Label2 = ui::heading(QStringLiteral("DUPLICAR PRESUPUESTO"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral(" Cod. del Presupuesto"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    TxtCodigo = new QLineEdit(Frame1);
    TxtCodigo->setObjectName(QStringLiteral("TxtCodigo"));
    Label1->setBuddy(TxtCodigo);

    // Picture buttons without tooltips: their accessible names say what they do.
    QToolButton *duplicar = ui::pictureButton(QStringLiteral("CmdCliente_2"), QStringLiteral("presupuestos"), QString(), Frame1);
    duplicar->setAccessibleName(QStringLiteral("Duplicar"));
    connect(duplicar, &QToolButton::clicked, this, [this] { CmdCliente_Click(2); });
    // The key 2 is the same number the click passes on; a map holds it without empty entries for 0
    // and 1.
    CmdCliente.insert(2, duplicar);
    CmdCerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"), QString(), Frame1);
    CmdCerrar->setAccessibleName(QStringLiteral("Cerrar"));
    connect(CmdCerrar, &QToolButton::clicked, this, &FrmClonarPresupuesto::CmdCerrar_Click);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(duplicar);
    botones->addWidget(CmdCerrar);
    auto *marco = new QVBoxLayout(Frame1);
    marco->addWidget(Label2);
    marco->addWidget(Label1);
    marco->addWidget(TxtCodigo);
    marco->addLayout(botones);

    ui::centreFrame(this, Frame1);
    // Focus given to the window goes on to the code field, so typing can begin at once.
    setFocusProxy(TxtCodigo);
}

void FrmClonarPresupuesto::Mostrar(FrmPadre &padre)
{
    FrmClonarPresupuesto *ventana = padre.hija<FrmClonarPresupuesto>();
    // Built only when there is none to reuse, so a second call keeps the code typed in the first.
    if (!ventana)
        ventana = new FrmClonarPresupuesto(padre);
    padre.mostrarHija(ventana, true, false);
}

void FrmClonarPresupuesto::CmdCliente_Click(int Index)
{
    Q_UNUSED(Index);
    qint64 numero = 0;
    QString error;
    // The text goes on exactly as typed, empty or not; the returned state alone decides which
    // message appears.
    switch (Conversion::Duplicar(padre_.sesion, TxtCodigo->text(), os::hoy(), &numero, &error)) {
    case Conversion::Estado::Hecho:
        ui::msgBox(QStringLiteral("Proceso Concluido Correctamente"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Duplicacion Correcta"));
        break;
    case Conversion::Estado::No_Existe:
        ui::msgBox(Conversion::No_Existe(Documentos::Tipo_Documento(Documentos::Clase::Presupuesto)), ui::Buttons::Ok,
                   ui::Icon::Information, Conversion::Titulo_No_Existe());
        break;
    // Of the three outcomes this is the one that shows the text left in error.
    case Conversion::Estado::Fallo:
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, Caption);
        break;
    }
}

void FrmClonarPresupuesto::CmdCerrar_Click() { close(); }
