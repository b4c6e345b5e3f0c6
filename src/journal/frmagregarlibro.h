#pragma once
// "Agregar a Contabilidad": books one sales or purchase invoice into the
// working year's journal as one entry of up to eight lines. A caller shows
// the window and writes its lines; the user checks or changes them, picks
// accounts from the chart (F2) and books them, or cancels.

#include "journal/agregarlibro.h"
#include "journal/frmcuentas.h"

#include <QList>
#include <QWidget>

class FrmPadre;
class QAbstractButton;
class QLabel;
class QLineEdit;

class FrmAgregarLibro : public QWidget, public ReceptorCuenta {
    Q_OBJECT
public:
    explicit FrmAgregarLibro(FrmPadre &padre);

    static constexpr int Lineas = 8;

    // The window, shown maximised (loaded when it was not).
    static FrmAgregarLibro *Mostrar(FrmPadre &padre);

    // Writes line `i` (0 to 7) as a caller fills it; lines not written keep
    // what they hold.
    void Escribir_Linea(int i, const AgregarLibro::LineaCajas &linea);
    AgregarLibro::LineaCajas Linea(int i) const;

    // 0 books the dated lines, 1 cancels.
    void CmdACont_Click(int Index);

    // The account picked in the chart for line `indice` ("agregarlibro").
    void Recibir_Cuenta(const QString &llamado, qint16 indice, const QString &codigo, const QString &nombre) override;

    QList<QLineEdit *> TxtFecha, TxtCuenta, TxtDescripcion, TxtDebe, TxtHaber;
    QList<QAbstractButton *> CmdACont;
    QLabel *LblAyuda = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Contabilizar();
    void Cancelar();
    void Buscar_Cuenta(int i);

    FrmPadre &padre_;
};
