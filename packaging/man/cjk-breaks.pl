# Lets groff break a line between two CJK characters, as CJK text breaks
# (groff knows no such break of its own): "\:" after each ideograph or
# closing mark, unless a closing mark follows (no line starts with "，").
BEGIN { $close = '\x{3001}\x{3002}\x{FF0C}\x{FF1A}\x{FF1B}\x{FF09}\x{201D}\x{FF01}\x{FF1F}'; }
s/([\p{Han}$close])(?!(?:\\f[BIR])?[$close])(?=.)/$1\\:/g unless /^[.']/;
