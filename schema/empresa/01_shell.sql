-- Record locks of the multi-user mode: one row per locked record.
CREATE TABLE T_BLOQUEO (
  ZONA varchar(50) not null,
  REGISTRO varchar(50) not null,
  UNIQUE (ZONA, REGISTRO)
);
