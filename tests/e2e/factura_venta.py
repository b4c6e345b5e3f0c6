#!/usr/bin/python3
"""A sales invoice made with the mouse: the customer and the article picked in
their search dialogs, one line, the invoice closed; the stored rows read back.
Only the units are typed (the line refuses a line without them)."""

import escritorio
from escritorio import Fallo


def prueba(e):
    e.abrir_empresa()
    editor, numero, fecha = e.venta_con_cliente()

    # Fault guarded: the article search opened at its size but behind the
    # editor, its prices written "3.63".
    e.elegir(editor, "Insertar una linea de un articulo", "Busqueda de Articulos", "Por Referencia", "Articulos",
             "TORNILLO DE 8 MM", "Aceptar", ver=lambda lista: e.celda(lista, "3,63"))
    e.esperar_texto(e.control(editor, "Concepto", "TEXT"), "TORNILLO DE 8 MM")
    e.esperar_texto(e.control(editor, "Precio/Und", "TEXT"), "3,00")

    unidades = e.control(editor, "Und", "TEXT")
    e.clic(unidades, editor)
    e.esperar_foco(unidades, "the units box")
    e.escribir("2")
    e.clic(e.control(editor, "Aceptar la linea"), editor)
    e.esperar(lambda: e.filas("SELECT count(*) FROM T_ARTFACTVENT")[0][0] == 1, "the line stored")
    e.clic(e.control(editor, "Cerrar esta ventana"), editor)
    e.sin_ventana("Detallado de Factura Numero")

    cabecera = e.filas("SELECT COD_FACTV, strftime('%d/%m/%Y', FECHA), CLIENTE FROM T_FACTVENTAS")
    if cabecera != [(numero, fecha, 7)]:
        raise Fallo("stored invoice headers %s, expected [(%d, %r, 7)]" % (cabecera, numero, fecha))
    lineas = e.filas("SELECT COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA FROM T_ARTFACTVENT")
    if lineas != [(numero, "TORN8", "TORNILLO DE 8 MM", 2.0, 3, 21.0)]:
        raise Fallo("stored invoice lines %s" % lineas)
    stock = e.filas("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = 'TORN8'")
    if stock != [(98,)]:
        raise Fallo("the article's stock reads %s after selling 2 of 100" % stock)


escritorio.correr(prueba)
