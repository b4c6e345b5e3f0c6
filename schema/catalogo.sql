-- The firm catalogue: the firms and the single-user working slots.
CREATE TABLE T_EMPRESAS (
  COD_EMP int not null primary key,
  NOMBRE_EMP varchar(50),
  DNI varchar(9),
  DIRECCION varchar(45),
  CP varchar(5),
  POBLACION varchar(40),
  ESTADO varchar(40),
  DECIMALES smallint
);

CREATE TABLE T_ACCESOS (
  F_ACCESS varchar(50) not null primary key,
  DB_FILE varchar(50),
  DB_TRABAJO varchar(50)
);
