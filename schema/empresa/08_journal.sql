-- The chart of accounts.
CREATE TABLE T_CUENTAS (
  COD_CUENTA varchar(9) not null primary key,
  DESCRIPCION varchar(50)
);
