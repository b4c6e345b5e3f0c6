-- The cash drawer of the tills. T_CAJA holds the open period (at most one
-- row, CAJA_ID 1): the highest ticket number when it was opened and the
-- change put in the drawer. T_HISTORIALCAJA keeps one row per closing with
-- the range of ticket numbers it closed. T_ARTTICKTOTAL is the scratch copy of
-- the lines of the range last computed, the nine columns of T_ARTTICK in the
-- same order; its ID_ART is a plain number so that lines copy verbatim.
-- Columns are addressed by position, so their order is part of the format.

CREATE TABLE T_CAJA (
  CAJA_ID int not null primary key,
  ULTIMA_FRA_CAJA int,
  SIN_USO_CAJA int,
  CAMBIO_INICIAL_CAJA currency
);

CREATE TABLE T_HISTORIALCAJA (
  ID int identity not null primary key,
  TICKET_APERTURA int,
  FRA_APERTURA varchar(50),
  TICKET_FINAL int,
  FRA_FINAL varchar(50),
  CAMBIO_CAJA currency,
  FECHA date
);

CREATE TABLE T_ARTTICKTOTAL (
  ID_ART int,
  COD_ART int,
  REF_ART varchar(49),
  CON_ART varchar(119),
  UNI_ART double,
  PRE_ART currency,
  DESC_ART double default 0,
  IVA_ART double,
  TOT_ART currency
);

-- The history list: newest closing date first, then the latest closing.
CREATE INDEX IX_HISTORIALCAJA_FECHA ON T_HISTORIALCAJA (FECHA, ID);
