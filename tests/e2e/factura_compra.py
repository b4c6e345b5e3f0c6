#!/usr/bin/python3
"""A purchase invoice: the supplier's invoice number typed, the supplier picked
in its search dialog with the mouse, one amount line typed with Tab from box
to box, the invoice closed; the stored rows read back."""

import escritorio
from escritorio import Fallo


def prueba(e):
    e.abrir_empresa()
    editor, numero, fecha = e.nuevo_documento("F.Compras", "Listado de Facturas de Compras")

    suya = e.control(editor, "Nº de F. Compras", "TEXT")
    e.clic(suya, editor)
    e.esperar_foco(suya, "the supplier's number box")
    e.escribir("A-123")

    # Fault guarded: the supplier search opened as a 120x28 title bar behind
    # the maximised editor.
    e.elegir(editor, "Seleccionar el proveedor", "Busqueda de un Cliente", "Cliente a buscar", "Clientes",
             "SUMINISTROS NORTE SL", "Aceptar el cliente elegido")
    e.esperar_texto(e.control(editor, "Nombre", "TEXT"), "SUMINISTROS NORTE SL")

    e.clic(e.control(editor, "Nuevo", "PUSH_BUTTON"), editor)
    base = e.control(editor, "Base Imp.", "TEXT")
    e.esperar_foco(base, "the base box of the new line")
    e.escribir("100")
    # Fault guarded: Tab from the base went to the withholding, past the VAT
    # box beside it, and 21 was booked as a withholding.
    iva = e.control(editor, "% I.V.A.", "TEXT")
    e.teclas("Tab")
    e.esperar_foco(iva, "the VAT box, reached by Tab")
    e.escribir("21")
    e.esperar_texto(e.control(editor, "Cant. IVA", "TEXT"), "21,00 €")
    e.clic(e.control(editor, "Aceptar", "PUSH_BUTTON"), editor)
    e.esperar(lambda: e.filas("SELECT count(*) FROM T_ARTFACTCOMP")[0][0] == 1, "the line stored")
    e.clic(e.control(editor, "Cerrar esta ventana"), editor)
    e.sin_ventana("Detallado de Factura Numero")

    cabecera = e.esperar(lambda: e.filas("SELECT COD_FACTC, strftime('%d/%m/%Y', FECHA), PROVEEDOR, NFACT "
                                         "FROM T_FACTCOMPRAS"), "the invoice's header stored")
    if cabecera != [(numero, fecha, 4, "A-123")]:
        raise Fallo("stored purchase invoice headers %s, expected [(%d, %r, 4, 'A-123')]" % (cabecera, numero, fecha))
    lineas = e.filas("SELECT COD_ART, BASE, IVA, C_IVA FROM T_ARTFACTCOMP")
    if lineas != [(numero, 100, 21.0, 21)]:
        raise Fallo("stored purchase invoice lines %s" % lineas)


escritorio.correr(prueba)
