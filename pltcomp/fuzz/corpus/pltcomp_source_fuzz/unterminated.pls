SUB A(
  x = "open
END