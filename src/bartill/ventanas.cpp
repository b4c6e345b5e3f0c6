/*
 * Connects the main window to the bar till, through a launcher that shows it and a receiver that
 * passes a chosen article on to it.
 */
#include "bartill/ventanas.h"

#include "bartill/frmtpvbar.h"
#include "shell/frmpadre.h"

#include <QObject>

namespace BarTill {

namespace {

class Receptor : public QObject, public ReceptorArticulo {
public:
    explicit Receptor(FrmPadre &padre) : QObject(&padre), padre_(padre)
    {
        setObjectName(QStringLiteral("Receptor_TPVBAR"));
    }
    void Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo) override
    {
        // Looked up at each hand-back instead of being kept, so a till closed in the meantime is
        // opened again.
        FrmTPVBAR *till = padre_.hija<FrmTPVBAR>();
        if (!till)
            till = &FrmTPVBAR::Mostrar(padre_);
        till->Recibir_Articulo(Llamado, articulo);
    }

private:
    FrmPadre &padre_;
};

}  // namespace

void Registrar_Ventanas(FrmPadre &padre)
{
    // TPV_BAR_Click: the "TPV Tactil" item, toolbar button 12 and the first
    // load with TPVTACTIL_INICIO "1".
    padre.setLanzador(QStringLiteral("TPV_BAR"), [&padre] { FrmTPVBAR::Mostrar(padre); });
}

ReceptorArticulo &Receptor_TPVBAR(FrmPadre &padre)
{
    // The name must match the one set in the constructor; it finds the receiver made earlier, so
    // `padre` keeps a single one.
    QObject *hecho = padre.findChild<QObject *>(QStringLiteral("Receptor_TPVBAR"), Qt::FindDirectChildrenOnly);
    if (auto *r = dynamic_cast<Receptor *>(hecho))
        return *r;
    return *new Receptor(padre);
}

}  // namespace BarTill
