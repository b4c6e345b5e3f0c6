-- Receipts: the firm's written acknowledgement of an amount received. Each
-- stands alone (the payer is free text). Columns are addressed by position,
-- so their order is part of the format.
CREATE TABLE T_RECIBOS (
  COD_REC int not null primary key,
  FECHA_REC date,
  CLIENTE_REC varchar(255),
  CANTTXT_REC varchar(255),
  CONCEP_REC varchar(255),
  CANTNUM_REC double
);
