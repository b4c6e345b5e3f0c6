#!/usr/bin/python3
"""A shop-till ticket by the keyboard alone: "TPV", "Nuevo", the article's
reference and Enter; the units box, holding "1", takes "2" in its place; Enter
from box to box up to the accept button, where Enter stores the line; the
cash payment by keys and the amount tendered typed (the screenshot shows the
change). The
line and its ticket read back from the data base."""

import time

import escritorio
from escritorio import Fallo

ARTICULO = ("INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART, PVD_ART, PVP1_ART, PVP2_ART, STK_ART, STKM_ART, "
            "IVA_ART) VALUES ('100002', 'BOLIGRAFO AZUL', '', 0.5, 1.21, 1.21, 100, 0, 21)")


def prueba(e):
    e.abrir_empresa(escritorio.FIRMA + [ARTICULO])
    e.boton_barra("TPV")
    tpv = e.ventana("TPV")
    e.clic(e.control(tpv, "Nuevo", "PUSH_BUTTON"), tpv)
    e.esperar_foco(e.control(tpv, "Referencia", "TEXT"), "the reference box of the new ticket's first line")

    e.escribir("100002")
    e.teclas("Return")
    e.esperar_texto(e.control(tpv, "Concepto", "TEXT"), "BOLIGRAFO AZUL")
    unidades = e.control(tpv, "Und.", "TEXT")
    e.esperar_foco(unidades, "the units box once the article is found")
    e.esperar_texto(unidades, "1")
    # Fault guarded: the "1" the line opens with was not selected, and "2"
    # typed after it sold 12.
    e.escribir("2")
    e.esperar_texto(unidades, "2", "the units box holding what was typed in place of its 1")
    for caja in ("Precio/Und", "Dto. %", "IVA %"):
        e.teclas("Return")
        e.esperar_foco(e.control(tpv, caja, "TEXT"), "Enter on to %r" % caja)
    e.teclas("Return")
    e.esperar_foco(e.control(tpv, "Aceptar la linea"), "Enter from the VAT box to the accept button")
    e.captura("linea")
    e.teclas("Return")
    e.esperar(lambda: e.filas("SELECT count(*) FROM T_ARTTICK")[0][0] == 1, "Enter on the accept button stores the line")

    lineas = e.filas("SELECT REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART, "
                     "round(UNI_ART * PRE_ART * (100 - DESC_ART) / 100, 2) FROM T_ARTTICK")
    if lineas != [("100002", "BOLIGRAFO AZUL", 2.0, 1.21, 0.0, 21.0, 2.42)]:
        raise Fallo("stored ticket lines %s" % lineas)

    e.esperar_texto(e.control(tpv, "TOTAL", "TEXT"), "2,42", "the ticket's total of 2 at 1,21")
    e.esperar_foco(e.control(tpv, "Nuevo articulo"), "the new-line button once the line is accepted")
    e.captura("ticket")

    # The ticket paid in cash by keys: Shift+Tab back to the cash button, the
    # last of the ticket buttons standing before the article buttons, Enter,
    # the amount tendered and its change. Fault guarded: Tab and Shift+Tab
    # stayed inside the lines grid once it held a line.
    contado = e.control(tpv, "Cobrar en efectivo e imprimir", "PUSH_BUTTON")
    pulsaciones = 0
    while not contado.getState().contains(escritorio.pyatspi.STATE_FOCUSED):
        if pulsaciones == 3:
            raise Fallo("3 presses of Shift+Tab from the new-line button did not reach the cash button")
        e.teclas("shift+Tab")
        pulsaciones += 1
        time.sleep(0.2)
    e.esperar_foco(contado, "Shift+Tab reaches the cash payment button")
    e.teclas("Return")
    entregado = e.control(tpv, "Entregado", "TEXT")
    e.esperar_foco(entregado, "the tendered box after the cash button")
    e.escribir("5")
    e.esperar_texto(entregado, "5")
    e.captura("cobrado")
    cabecera = e.filas("SELECT T.FPAGO_FAC FROM T_TICKETS T JOIN T_ARTTICK L ON L.COD_ART = T.COD_FAC")
    if cabecera != [("Contado",)]:
        raise Fallo("stored headers of the line's ticket %s" % cabecera)


escritorio.correr(prueba)
