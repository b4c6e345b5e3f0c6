-- Customers, suppliers and creditors, and staff.
CREATE TABLE T_CLIENTES (
  COD_CLI int not null primary key,
  NOMBRE varchar(35),
  DNI varchar(9),
  DOMICILIO varchar(45),
  CP varchar(5),
  POBLACION varchar(40),
  TELE1 varchar(12),
  TELE2 varchar(12),
  FAX varchar(12),
  CUENTA varchar(9),
  RE bit
);

CREATE TABLE T_PROVEEDORES (
  COD_PRO int not null primary key,
  NOMBRE varchar(50),
  DNI varchar(9),
  DOMICILIO varchar(45),
  CP varchar(5),
  POBLACION varchar(40),
  TELE1 varchar(12),
  TELE2 varchar(12),
  FAX varchar(12),
  CUENTA varchar(9),
  RE bit,
  TYPE varchar(20),
  CTA_DOT varchar(9)
);

CREATE TABLE T_PERSONAL (
  COD_CLI int not null primary key,
  NOMBRE varchar(35),
  DNI varchar(9),
  DOMICILIO varchar(45),
  CP varchar(5),
  POBLACION varchar(40),
  TELE1 varchar(12),
  TELE2 varchar(12),
  FAX varchar(12),
  CUENTA varchar(9),
  RE bit
);

-- Articles: fourteen columns in this order.
CREATE TABLE T_ALMACEN (
  COD_ART varchar(49) not null primary key,
  DES_ART varchar(119),
  FAM_ART varchar(25),
  PRO_ART varchar(50),
  PVD_ART currency,
  MAR1_ART double,
  MAR2_ART double,
  PVP1_ART currency,
  PVP2_ART currency,
  STK_ART smallint,
  STKM_ART smallint,
  GAR_ART varchar(50),
  IMG_ART varchar(255),
  IVA_ART double
);

-- The orders the lists of parties and articles use. The searched text comes
-- last, so that a search by part of a name is answered from the index alone.
CREATE INDEX IX_CLIENTES_NOMBRE ON T_CLIENTES (COALESCE(NOMBRE, '') COLLATE ES, COD_CLI, NOMBRE);
CREATE INDEX IX_PROVEEDORES_NOMBRE ON T_PROVEEDORES (COALESCE(NOMBRE, '') COLLATE ES, COD_PRO, NOMBRE);
CREATE INDEX IX_PERSONAL_NOMBRE ON T_PERSONAL (COALESCE(NOMBRE, '') COLLATE ES, COD_CLI, NOMBRE);
CREATE INDEX IX_ALMACEN_DESCRIPCION ON T_ALMACEN (COALESCE(DES_ART, '') COLLATE ES, COALESCE(FAM_ART, '') COLLATE ES, COD_ART, DES_ART);
