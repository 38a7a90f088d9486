junk
----------------------------VGA APPLICATION-----------------------
Style Paints in : x
hand edittail