-- Workshop entries: a device left for repair, with the customer's and the
-- device's data, the fault, observations, repairs and the amount to charge.
-- Columns 0 to 10 are addressed by position (the card writes 1 to 9 and the
-- ticket receipt reads 0 to 10), so their order is part of the format. Texts
-- of several lines keep CR LF between their lines.
CREATE TABLE T_ENTRADATALLER (
  COD_ENT int not null primary key,
  FECHA_ENT date,
  NOMBRE_ENT varchar(255),
  TEL_ENT varchar(255),
  TIPO_ENT varchar(255),
  MOD_ENT varchar(255),
  NS_ENT varchar(255),
  AVERIA_ENT varchar(255),
  OBSER_ENT varchar(255),
  REPAR_ENT varchar(255),
  TOTAL_ENT double,
  ESTADO_ENT varchar(255),
  DNI_ENT varchar(255),
  FECHAREP_ENT date,
  ACCESORIOS_ENT varchar(255),
  CORREO_ENT varchar(255),
  TIPOART_ENT varchar(255),
  ENGARANTIA_ENT varchar(255)
);
-- The list's state filter, in number order.
CREATE INDEX IX_ENTRADATALLER_ESTADO ON T_ENTRADATALLER (ESTADO_ENT, COD_ENT);

-- The state history of the entries: one row per state recorded on a card.
-- COD_ESTADO_ENT holds the entry's number as text; no declared link.
CREATE TABLE T_ESTADOS_ENTRADAS (
  ID_ESTADO int identity not null primary key,
  COD_ESTADO_ENT varchar(255),
  FECHA_ESTADO date,
  DESC_ESTADO varchar(255)
);
CREATE INDEX IX_ESTADOS_ENTRADAS_ENTRADA ON T_ESTADOS_ENTRADAS (COD_ESTADO_ENT, FECHA_ESTADO, ID_ESTADO);
