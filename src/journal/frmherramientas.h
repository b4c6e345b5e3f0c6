#pragma once
// The journal tools window "Herramientas": the renumbering of the working
// year's entries and the search for the first unbalanced entry, with a
// progress bar and its percentage. `Llamado` says which tool the start
// button runs ("ReAsientos" or "AnalDescuadres").

#include <QList>
#include <QString>
#include <QWidget>

class FrmPadre;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;

class FrmHerramientas : public QWidget {
    Q_OBJECT
public:
    explicit FrmHerramientas(FrmPadre &padre);

    // The menu items "Reorganizar Numeros de Asiento" and "Analisis de
    // Descuadres": the window shown (loaded when it was not, kept as it is
    // otherwise) and set up for that tool.
    static FrmHerramientas *ReorganizarAsientos_Click(FrmPadre &padre);
    static FrmHerramientas *AnalDescuadres_Click(FrmPadre &padre);

    QString Llamado;

    void CmdEmpezar_Click();
    void CmdCerrar_Click();

    QLabel *LbLTitulo = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *TxtDesdeAsiento = nullptr;
    QLabel *Label3 = nullptr;
    QProgressBar *BarraProgreso = nullptr;
    QLabel *Label2 = nullptr;
    QAbstractButton *CmdEmpezar = nullptr;
    QAbstractButton *CmdCerrar = nullptr;

private:
    static FrmHerramientas *Mostrar(FrmPadre &padre);
    void Reorganizar_Asientos();
    void Analizar_Descuadres();
    void Poner_Progreso(double valor, const QString &etiqueta);

    FrmPadre &padre_;
};
