first
MAP[1] := P[k+1]; P[0]; P[501]; P[2
P[]
end.
exports SFunkce;
