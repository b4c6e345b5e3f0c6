#pragma once
// "Listado de Facturas de Compras": the purchase invoices dated in the working
// year with their suppliers and totals; the way into the purchase invoice
// editor, the searches by date and supplier, the deletion of an invoice and
// its hand-offs to the book of income and expenses and to the serial numbers.

#include "sales/listadodocumentos.h"

class FrmPadre;

class FrmListadoFC : public ListadoDocumentos {
    Q_OBJECT
public:
    explicit FrmListadoFC(FrmPadre &padre);

    // The main window's "Facturas de Compras" (and its toolbar button): the
    // list of the working year, shown and current, its last row current.
    static FrmListadoFC *FacturasCompras_Click(FrmPadre &padre);

    // 0 new, 1 open, 2 search by date, 3 search by supplier, 4 whole working
    // year, 5 delete, 6 book of income and expenses, 7 close, 8 serial numbers.
    void CmdPrincipal_Click(int Index) override;
    // The invoices of any year whose supplier's name contains a text asked
    // for when `Peticion`; otherwise the working year's list.
    void Buscar_por_Cliente(bool Peticion);

protected:
    std::optional<ui::ListQuery> consulta() const override;
    const Documentos::TipoDocumento *tipo() const override;

private:
    // Closes the editor (when open, and with `numero` only when it shows that
    // invoice) as its close button does; false when it stays open.
    bool Cerrar_Editor(std::optional<qint64> numero = std::nullopt);
    void Eliminar();
    void Borrar_Documento(qint64 numero);
    void Nuevo_Documento();
    void Modificar_Documento();
    void Anadir_al_Libro();
    void Numeros_Serie();

    class Formato;
};
