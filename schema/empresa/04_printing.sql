-- The queue of article price labels waiting to be printed. The printing reads
-- the first five columns by position, so their order is part of the format.
-- The same article may stand in several rows; ID_IMP tells them apart.
CREATE TABLE T_IMPETIQUETA (
  COD_IMP varchar(49),
  DES_IMP varchar(119),
  PVP1_IMP currency,
  UNI_IMP int,
  OTRO_IMP varchar(255),
  ID_IMP int identity not null primary key
);
