/*
 * Lets the user choose a printer and a number of copies, then hands the printing back to the
 * window that asked for it. Mostrar records the caller's tag in Llamado, and CmdImprimir_Click
 * turns that tag into a window name. The click checks both inputs first, then makes the printer
 * current, writes the copies into the caller and calls its Imprimelo_Ya, in that order, because
 * the caller prints on whatever printer is current.
 */
#include "printing/frmconfigimpresionlistados.h"

#include "platform/print/printers.h"
#include "printing/impresiones.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "shell/frmpadre.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Configurar Impresion Listados");

// The caller tags and the object names of the windows they call back.
QString ventanaDe(const QString &llamado)
{
    if (llamado == QLatin1String("LISTADOS"))
        return QStringLiteral("FrmListados");
    if (llamado == QLatin1String("RECIBOS"))
        return QStringLiteral("FrmPrincipalRecibos");
    // An unknown tag gives an empty name, on which CmdImprimir_Click skips the callback but still
    // sets the printer and closes.
    return {};
}

}  // namespace

FrmConfigImpresionListados::FrmConfigImpresionListados(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmConfigImpresionListados"));
    setWindowTitle(Caption);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    QLabel *titulo = ui::heading(QStringLiteral("OPCIONES DE IMPRESIÓN"), Frame1);

    auto *etiquetaImpresora = new QLabel(QStringLiteral(" Selecciona Impresora"), Frame1);
    CmbImpresora = new QComboBox(Frame1);
    CmbImpresora->setObjectName(QStringLiteral("CmbImpresora"));
    // Being editable, the box can hold a name that is not in its list, so CmdImprimir_Click looks
    // the text up among the installed printers.
    CmbImpresora->setEditable(true);
    CmbImpresora->setInsertPolicy(QComboBox::NoInsert);
    CmbImpresora->setMinimumContentsLength(30);
    etiquetaImpresora->setBuddy(CmbImpresora);

    auto *etiquetaCopias = new QLabel(QStringLiteral(" Copias"), Frame1);
    TxtCopias = new QLineEdit(QStringLiteral("1"), Frame1);
    TxtCopias->setObjectName(QStringLiteral("TxtCopias"));
    TxtCopias->setMaxLength(5);
    TxtCopias->setMaximumWidth(80);
    etiquetaCopias->setBuddy(TxtCopias);

    CmdImprimir = ui::pictureButton(QStringLiteral("CmdImprimir"), QStringLiteral("imprimir"),
                                    QStringLiteral("Imprime el listado completo"), Frame1);
    connect(CmdImprimir, &QToolButton::clicked, this, &FrmConfigImpresionListados::CmdImprimir_Click);
    CmdCerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"), QString(), Frame1);
    CmdCerrar->setAccessibleName(QStringLiteral("Cerrar"));
    connect(CmdCerrar, &QToolButton::clicked, this, &FrmConfigImpresionListados::CmdCerrar_Click);

    auto *campos = new QGridLayout;
    campos->addWidget(etiquetaImpresora, 0, 0);
    campos->addWidget(CmbImpresora, 1, 0);
    campos->addWidget(etiquetaCopias, 0, 1);
    campos->addWidget(TxtCopias, 1, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdImprimir);
    botones->addWidget(CmdCerrar);
    auto *marco = new QVBoxLayout(Frame1);
    marco->addWidget(titulo);
    marco->addLayout(campos);
    marco->addLayout(botones);

    ui::centreFrame(this, Frame1);
    setFocusProxy(CmbImpresora);
    // Comes last because it fills CmbImpresora, which must exist by then.
    Form_Load();
}

FrmConfigImpresionListados *FrmConfigImpresionListados::Mostrar(FrmPadre &padre, const QString &llamado)
{
    FrmConfigImpresionListados *ventana = padre.hija<FrmConfigImpresionListados>();
    if (!ventana)
        ventana = new FrmConfigImpresionListados(padre);
    // Rewritten on each call, also for a window already open, so the latest caller is the one that
    // gets the callback.
    ventana->Llamado = llamado;
    padre.mostrarHija(ventana, true, false);
    return ventana;
}

void FrmConfigImpresionListados::Form_Load()
{
    Impresiones::Llenar_Impresoras(CmbImpresora, padre_.sesion.ImpresoraDefault);
}

void FrmConfigImpresionListados::CmdImprimir_Click()
{
    const QString elegida = CmbImpresora->currentText();
    if (!print::installedPrinters().contains(elegida, Qt::CaseSensitive)) {
        ui::msgBox(QStringLiteral("No se encuentra la impresora seleccionada"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Impresiones"));
        return;
    }
    // Blank or non-numeric text is refused. The box takes five characters, so 99999 can be typed;
    // 32767 is the most a qint16 holds and keeps the cast below exact. 0 passes and is left to the
    // caller.
    bool esNumero = false;
    const int copias = TxtCopias->text().trimmed().toInt(&esNumero);
    if (!esNumero || copias < 0 || copias > 32767) {
        ui::msgBox(QStringLiteral("Error en entrada de datos"), ui::Buttons::Ok, ui::Icon::Critical, Caption);
        TxtCopias->setFocus();
        return;
    }
    print::setCurrentPrinter(elegida);
    const QString nombre = ventanaDe(Llamado);
    if (!nombre.isEmpty()) {
        // The caller is searched for by object name under the main window. ImpresionConCopias is
        // not a QWidget, so only a dynamic_cast can reach it; it gives null when the window is not
        // there or does not implement the interface, and then nobody is called.
        if (auto *ventana = dynamic_cast<ImpresionConCopias *>(padre_.findChild<QWidget *>(nombre))) {
            ventana->CopiasAImprimir = static_cast<qint16>(copias);
            ventana->Imprimelo_Ya();
        }
    }
    close();
}

void FrmConfigImpresionListados::CmdCerrar_Click() { close(); }
