Regression function
Result := P[1] + P[2]*x[1] { P[9] in a comment } + p[ 3 ]*exp(P[4]);
(* P[5]
 *) // P[6]
