 {DATE} {TIME}
         3
       600
Xexp[j,i]           0.0
 5.100E+00#
 4.900E+00#
 4.700E+00#
 4.600E+00#
 5.000E+00#
 5.400E+00#
 4.600E+00#
 5.000E+00#
 4.400E+00#
 4.900E+00#
 5.400E+00#
 4.800E+00#
 4.800E+00#
 4.300E+00#
 5.800E+00#
 5.700E+00#
 5.400E+00#
 5.100E+00#
 5.700E+00#
 5.100E+00#
 5.400E+00#
 5.100E+00#
 4.600E+00#
 5.100E+00#
 4.800E+00#
 5.000E+00#
 5.000E+00#
 5.200E+00#
 5.200E+00#
 4.700E+00#
 4.800E+00#
 5.400E+00#
 5.200E+00#
 5.500E+00#
 4.900E+00#
 5.000E+00#
 5.500E+00#
 4.900E+00#
 4.400E+00#
 5.100E+00#
 5.000E+00#
 4.500E+00#
 4.400E+00#
 5.000E+00#
 5.100E+00#
 4.800E+00#
 5.100E+00#
 4.600E+00#
 5.300E+00#
 5.000E+00#
 7.000E+00#
 6.400E+00#
 6.900E+00#
 5.500E+00#
 6.500E+00#
 5.700E+00#
 6.300E+00#
 4.900E+00#
 6.600E+00#
 5.200E+00#
 5.000E+00#
 5.900E+00#
 6.000E+00#
 6.100E+00#
 5.600E+00#
 6.700E+00#
 5.600E+00#
 5.800E+00#
 6.200E+00#
 5.600E+00#
 5.900E+00#
 6.100E+00#
 6.300E+00#
 6.100E+00#
 6.400E+00#
 6.600E+00#
 6.800E+00#
 6.700E+00#
 6.000E+00#
 5.700E+00#
 5.500E+00#
 5.500E+00#
 5.800E+00#
 6.000E+00#
 5.400E+00#
 6.000E+00#
 6.700E+00#
 6.300E+00#
 5.600E+00#
 5.500E+00#
 5.500E+00#
 6.100E+00#
 5.800E+00#
 5.000E+00#
 5.600E+00#
 5.700E+00#
 5.700E+00#
 6.200E+00#
 5.100E+00#
 5.700E+00#
 6.300E+00#
 5.800E+00#
 7.100E+00#
 6.300E+00#
 6.500E+00#
 7.600E+00#
 4.900E+00#
 7.300E+00#
 6.700E+00#
 7.200E+00#
 6.500E+00#
 6.400E+00#
 6.800E+00#
 5.700E+00#
 5.800E+00#
 6.400E+00#
 6.500E+00#
 7.700E+00#
 7.700E+00#
 6.000E+00#
 6.900E+00#
 5.600E+00#
 7.700E+00#
 6.300E+00#
 6.700E+00#
 7.200E+00#
 6.200E+00#
 6.100E+00#
 6.400E+00#
 7.200E+00#
 7.400E+00#
 7.900E+00#
 6.400E+00#
 6.300E+00#
 6.100E+00#
 7.700E+00#
 6.300E+00#
 6.400E+00#
 6.000E+00#
 6.900E+00#
 6.700E+00#
 6.900E+00#
 5.800E+00#
 6.800E+00#
 6.700E+00#
 6.700E+00#
 6.300E+00#
 6.500E+00#
 6.200E+00#
 5.900E+00#
 3.500E+00#
 3.000E+00#
 3.200E+00#
 3.100E+00#
 3.600E+00#
 3.900E+00#
 3.400E+00#
 3.400E+00#
 2.900E+00#
 3.100E+00#
 3.700E+00#
 3.400E+00#
 3.000E+00#
 3.000E+00#
 4.000E+00#
 4.400E+00#
 3.900E+00#
 3.500E+00#
 3.800E+00#
 3.800E+00#
 3.400E+00#
 3.700E+00#
 3.600E+00#
 3.300E+00#
 3.400E+00#
 3.000E+00#
 3.400E+00#
 3.500E+00#
 3.400E+00#
 3.200E+00#
 3.100E+00#
 3.400E+00#
 4.100E+00#
 4.200E+00#
 3.100E+00#
 3.200E+00#
 3.500E+00#
 3.600E+00#
 3.000E+00#
 3.400E+00#
 3.500E+00#
 2.300E+00#
 3.200E+00#
 3.500E+00#
 3.800E+00#
 3.000E+00#
 3.800E+00#
 3.200E+00#
 3.700E+00#
 3.300E+00#
 3.200E+00#
 3.200E+00#
 3.100E+00#
 2.300E+00#
 2.800E+00#
 2.800E+00#
 3.300E+00#
 2.400E+00#
 2.900E+00#
 2.700E+00#
 2.000E+00#
 3.000E+00#
 2.200E+00#
 2.900E+00#
 2.900E+00#
 3.100E+00#
 3.000E+00#
 2.700E+00#
 2.200E+00#
 2.500E+00#
 3.200E+00#
 2.800E+00#
 2.500E+00#
 2.800E+00#
 2.900E+00#
 3.000E+00#
 2.800E+00#
 3.000E+00#
 2.900E+00#
 2.600E+00#
 2.400E+00#
 2.400E+00#
 2.700E+00#
 2.700E+00#
 3.000E+00#
 3.400E+00#
 3.100E+00#
 2.300E+00#
 3.000E+00#
 2.500E+00#
 2.600E+00#
 3.000E+00#
 2.600E+00#
 2.300E+00#
 2.700E+00#
 3.000E+00#
 2.900E+00#
 2.900E+00#
 2.500E+00#
 2.800E+00#
 3.300E+00#
 2.700E+00#
 3.000E+00#
 2.900E+00#
 3.000E+00#
 3.000E+00#
 2.500E+00#
 2.900E+00#
 2.500E+00#
 3.600E+00#
 3.200E+00#
 2.700E+00#
 3.000E+00#
 2.500E+00#
 2.800E+00#
 3.200E+00#
 3.000E+00#
 3.800E+00#
 2.600E+00#
 2.200E+00#
 3.200E+00#
 2.800E+00#
 2.800E+00#
 2.700E+00#
 3.300E+00#
 3.200E+00#
 2.800E+00#
 3.000E+00#
 2.800E+00#
 3.000E+00#
 2.800E+00#
 3.800E+00#
 2.800E+00#
 2.800E+00#
 2.600E+00#
 3.000E+00#
 3.400E+00#
 3.100E+00#
 3.000E+00#
 3.100E+00#
 3.100E+00#
 3.100E+00#
 2.700E+00#
 3.200E+00#
 3.300E+00#
 3.000E+00#
 2.500E+00#
 3.000E+00#
 3.400E+00#
 3.000E+00#
 1.400E+00#
 1.400E+00#
 1.300E+00#
 1.500E+00#
 1.400E+00#
 1.700E+00#
 1.400E+00#
 1.500E+00#
 1.400E+00#
 1.500E+00#
 1.500E+00#
 1.600E+00#
 1.400E+00#
 1.100E+00#
 1.200E+00#
 1.500E+00#
 1.300E+00#
 1.400E+00#
 1.700E+00#
 1.500E+00#
 1.700E+00#
 1.500E+00#
 1.000E+00#
 1.700E+00#
 1.900E+00#
 1.600E+00#
 1.600E+00#
 1.500E+00#
 1.400E+00#
 1.600E+00#
 1.600E+00#
 1.500E+00#
 1.500E+00#
 1.400E+00#
 1.500E+00#
 1.200E+00#
 1.300E+00#
 1.400E+00#
 1.300E+00#
 1.500E+00#
 1.300E+00#
 1.300E+00#
 1.300E+00#
 1.600E+00#
 1.900E+00#
 1.400E+00#
 1.600E+00#
 1.400E+00#
 1.500E+00#
 1.400E+00#
 4.700E+00#
 4.500E+00#
 4.900E+00#
 4.000E+00#
 4.600E+00#
 4.500E+00#
 4.700E+00#
 3.300E+00#
 4.600E+00#
 3.900E+00#
 3.500E+00#
 4.200E+00#
 4.000E+00#
 4.700E+00#
 3.600E+00#
 4.400E+00#
 4.500E+00#
 4.100E+00#
 4.500E+00#
 3.900E+00#
 4.800E+00#
 4.000E+00#
 4.900E+00#
 4.700E+00#
 4.300E+00#
 4.400E+00#
 4.800E+00#
 5.000E+00#
 4.500E+00#
 3.500E+00#
 3.800E+00#
 3.700E+00#
 3.900E+00#
 5.100E+00#
 4.500E+00#
 4.500E+00#
 4.700E+00#
 4.400E+00#
 4.100E+00#
 4.000E+00#
 4.400E+00#
 4.600E+00#
 4.000E+00#
 3.300E+00#
 4.200E+00#
 4.200E+00#
 4.200E+00#
 4.300E+00#
 3.000E+00#
 4.100E+00#
 6.000E+00#
 5.100E+00#
 5.900E+00#
 5.600E+00#
 5.800E+00#
 6.600E+00#
 4.500E+00#
 6.300E+00#
 5.800E+00#
 6.100E+00#
 5.100E+00#
 5.300E+00#
 5.500E+00#
 5.000E+00#
 5.100E+00#
 5.300E+00#
 5.500E+00#
 6.700E+00#
 6.900E+00#
 5.000E+00#
 5.700E+00#
 4.900E+00#
 6.700E+00#
 4.900E+00#
 5.700E+00#
 6.000E+00#
 4.800E+00#
 4.900E+00#
 5.600E+00#
 5.800E+00#
 6.100E+00#
 6.400E+00#
 5.600E+00#
 5.100E+00#
 5.600E+00#
 6.100E+00#
 5.600E+00#
 5.500E+00#
 4.800E+00#
 5.400E+00#
 5.600E+00#
 5.100E+00#
 5.100E+00#
 5.900E+00#
 5.700E+00#
 5.200E+00#
 5.000E+00#
 5.200E+00#
 5.400E+00#
 5.100E+00#
 2.000E-01#
 2.000E-01#
 2.000E-01#
 2.000E-01#
 2.000E-01#
 4.000E-01#
 3.000E-01#
 2.000E-01#
 2.000E-01#
 1.000E-01#
 2.000E-01#
 2.000E-01#
 1.000E-01#
 1.000E-01#
 2.000E-01#
 4.000E-01#
 4.000E-01#
 3.000E-01#
 3.000E-01#
 3.000E-01#
 2.000E-01#
 4.000E-01#
 2.000E-01#
 5.000E-01#
 2.000E-01#
 2.000E-01#
 4.000E-01#
 2.000E-01#
 2.000E-01#
 2.000E-01#
 2.000E-01#
 4.000E-01#
 1.000E-01#
 2.000E-01#
 2.000E-01#
 2.000E-01#
 2.000E-01#
 1.000E-01#
 2.000E-01#
 2.000E-01#
 3.000E-01#
 3.000E-01#
 2.000E-01#
 6.000E-01#
 4.000E-01#
 3.000E-01#
 2.000E-01#
 2.000E-01#
 2.000E-01#
 2.000E-01#
 1.400E+00#
 1.500E+00#
 1.500E+00#
 1.300E+00#
 1.500E+00#
 1.300E+00#
 1.600E+00#
 1.000E+00#
 1.300E+00#
 1.400E+00#
 1.000E+00#
 1.500E+00#
 1.000E+00#
 1.400E+00#
 1.300E+00#
 1.400E+00#
 1.500E+00#
 1.000E+00#
 1.500E+00#
 1.100E+00#
 1.800E+00#
 1.300E+00#
 1.500E+00#
 1.200E+00#
 1.300E+00#
 1.400E+00#
 1.400E+00#
 1.700E+00#
 1.500E+00#
 1.000E+00#
 1.100E+00#
 1.000E+00#
 1.200E+00#
 1.600E+00#
 1.500E+00#
 1.600E+00#
 1.500E+00#
 1.300E+00#
 1.300E+00#
 1.300E+00#
 1.200E+00#
 1.400E+00#
 1.200E+00#
 1.000E+00#
 1.300E+00#
 1.200E+00#
 1.300E+00#
 1.300E+00#
 1.100E+00#
 1.300E+00#
 2.500E+00#
 1.900E+00#
 2.100E+00#
 1.800E+00#
 2.200E+00#
 2.100E+00#
 1.700E+00#
 1.800E+00#
 1.800E+00#
 2.500E+00#
 2.000E+00#
 1.900E+00#
 2.100E+00#
 2.000E+00#
 2.400E+00#
 2.300E+00#
 1.800E+00#
 2.200E+00#
 2.300E+00#
 1.500E+00#
 2.300E+00#
 2.000E+00#
 2.000E+00#
 1.800E+00#
 2.100E+00#
 1.800E+00#
 1.800E+00#
 1.800E+00#
 2.100E+00#
 1.600E+00#
 1.900E+00#
 2.000E+00#
 2.200E+00#
 1.500E+00#
 1.400E+00#
 2.300E+00#
 2.400E+00#
 1.800E+00#
 1.800E+00#
 2.100E+00#
 2.400E+00#
 2.300E+00#
 1.900E+00#
 2.300E+00#
 2.500E+00#
 2.300E+00#
 1.900E+00#
 2.000E+00#
 2.300E+00#
 1.800E+00#
Xpred[j,i]          0.0
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.006E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 5.936E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 6.588E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 3.428E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.770E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 2.974E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 1.462E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 4.260E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 5.552E+00#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 2.460E-01#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 1.326E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
 2.026E+00#
Xexp[j,i]-Xpred[j,i]0.0
 9.400E-02#
-1.060E-01#
-3.060E-01#
-4.060E-01#
-6.000E-03#
 3.940E-01#
-4.060E-01#
-6.000E-03#
-6.060E-01#
-1.060E-01#
 3.940E-01#
-2.060E-01#
-2.060E-01#
-7.060E-01#
 7.940E-01#
 6.940E-01#
 3.940E-01#
 9.400E-02#
 6.940E-01#
 9.400E-02#
 3.940E-01#
 9.400E-02#
-4.060E-01#
 9.400E-02#
-2.060E-01#
-6.000E-03#
-6.000E-03#
 1.940E-01#
 1.940E-01#
-3.060E-01#
-2.060E-01#
 3.940E-01#
 1.940E-01#
 4.940E-01#
-1.060E-01#
-6.000E-03#
 4.940E-01#
-1.060E-01#
-6.060E-01#
 9.400E-02#
-6.000E-03#
-5.060E-01#
-6.060E-01#
-6.000E-03#
 9.400E-02#
-2.060E-01#
 9.400E-02#
-4.060E-01#
 2.940E-01#
-6.000E-03#
 1.064E+00#
 4.640E-01#
 9.640E-01#
-4.360E-01#
 5.640E-01#
-2.360E-01#
 3.640E-01#
-1.036E+00#
 6.640E-01#
-7.360E-01#
-9.360E-01#
-3.600E-02#
 6.400E-02#
 1.640E-01#
-3.360E-01#
 7.640E-01#
-3.360E-01#
-1.360E-01#
 2.640E-01#
-3.360E-01#
-3.600E-02#
 1.640E-01#
 3.640E-01#
 1.640E-01#
 4.640E-01#
 6.640E-01#
 8.640E-01#
 7.640E-01#
 6.400E-02#
-2.360E-01#
-4.360E-01#
-4.360E-01#
-1.360E-01#
 6.400E-02#
-5.360E-01#
 6.400E-02#
 7.640E-01#
 3.640E-01#
-3.360E-01#
-4.360E-01#
-4.360E-01#
 1.640E-01#
-1.360E-01#
-9.360E-01#
-3.360E-01#
-2.360E-01#
-2.360E-01#
 2.640E-01#
-8.360E-01#
-2.360E-01#
-2.880E-01#
-7.880E-01#
 5.120E-01#
-2.880E-01#
-8.800E-02#
 1.012E+00#
-1.688E+00#
 7.120E-01#
 1.120E-01#
 6.120E-01#
-8.800E-02#
-1.880E-01#
 2.120E-01#
-8.880E-01#
-7.880E-01#
-1.880E-01#
-8.800E-02#
 1.112E+00#
 1.112E+00#
-5.880E-01#
 3.120E-01#
-9.880E-01#
 1.112E+00#
-2.880E-01#
 1.120E-01#
 6.120E-01#
-3.880E-01#
-4.880E-01#
-1.880E-01#
 6.120E-01#
 8.120E-01#
 1.312E+00#
-1.880E-01#
-2.880E-01#
-4.880E-01#
 1.112E+00#
-2.880E-01#
-1.880E-01#
-5.880E-01#
 3.120E-01#
 1.120E-01#
 3.120E-01#
-7.880E-01#
 2.120E-01#
 1.120E-01#
 1.120E-01#
-2.880E-01#
-8.800E-02#
-3.880E-01#
-6.880E-01#
 7.200E-02#
-4.280E-01#
-2.280E-01#
-3.280E-01#
 1.720E-01#
 4.720E-01#
-2.800E-02#
-2.800E-02#
-5.280E-01#
-3.280E-01#
 2.720E-01#
-2.800E-02#
-4.280E-01#
-4.280E-01#
 5.720E-01#
 9.720E-01#
 4.720E-01#
 7.200E-02#
 3.720E-01#
 3.720E-01#
-2.800E-02#
 2.720E-01#
 1.720E-01#
-1.280E-01#
-2.800E-02#
-4.280E-01#
-2.800E-02#
 7.200E-02#
-2.800E-02#
-2.280E-01#
-3.280E-01#
-2.800E-02#
 6.720E-01#
 7.720E-01#
-3.280E-01#
-2.280E-01#
 7.200E-02#
 1.720E-01#
-4.280E-01#
-2.800E-02#
 7.200E-02#
-1.128E+00#
-2.280E-01#
 7.200E-02#
 3.720E-01#
-4.280E-01#
 3.720E-01#
-2.280E-01#
 2.720E-01#
-1.280E-01#
 4.300E-01#
 4.300E-01#
 3.300E-01#
-4.700E-01#
 3.000E-02#
 3.000E-02#
 5.300E-01#
-3.700E-01#
 1.300E-01#
-7.000E-02#
-7.700E-01#
 2.300E-01#
-5.700E-01#
 1.300E-01#
 1.300E-01#
 3.300E-01#
 2.300E-01#
-7.000E-02#
-5.700E-01#
-2.700E-01#
 4.300E-01#
 3.000E-02#
-2.700E-01#
 3.000E-02#
 1.300E-01#
 2.300E-01#
 3.000E-02#
 2.300E-01#
 1.300E-01#
-1.700E-01#
-3.700E-01#
-3.700E-01#
-7.000E-02#
-7.000E-02#
 2.300E-01#
 6.300E-01#
 3.300E-01#
-4.700E-01#
 2.300E-01#
-2.700E-01#
-1.700E-01#
 2.300E-01#
-1.700E-01#
-4.700E-01#
-7.000E-02#
 2.300E-01#
 1.300E-01#
 1.300E-01#
-2.700E-01#
 3.000E-02#
 3.260E-01#
-2.740E-01#
 2.600E-02#
-7.400E-02#
 2.600E-02#
 2.600E-02#
-4.740E-01#
-7.400E-02#
-4.740E-01#
 6.260E-01#
 2.260E-01#
-2.740E-01#
 2.600E-02#
-4.740E-01#
-1.740E-01#
 2.260E-01#
 2.600E-02#
 8.260E-01#
-3.740E-01#
-7.740E-01#
 2.260E-01#
-1.740E-01#
-1.740E-01#
-2.740E-01#
 3.260E-01#
 2.260E-01#
-1.740E-01#
 2.600E-02#
-1.740E-01#
 2.600E-02#
-1.740E-01#
 8.260E-01#
-1.740E-01#
-1.740E-01#
-3.740E-01#
 2.600E-02#
 4.260E-01#
 1.260E-01#
 2.600E-02#
 1.260E-01#
 1.260E-01#
 1.260E-01#
-2.740E-01#
 2.260E-01#
 3.260E-01#
 2.600E-02#
-4.740E-01#
 2.600E-02#
 4.260E-01#
 2.600E-02#
-6.200E-02#
-6.200E-02#
-1.620E-01#
 3.800E-02#
-6.200E-02#
 2.380E-01#
-6.200E-02#
 3.800E-02#
-6.200E-02#
 3.800E-02#
 3.800E-02#
 1.380E-01#
-6.200E-02#
-3.620E-01#
-2.620E-01#
 3.800E-02#
-1.620E-01#
-6.200E-02#
 2.380E-01#
 3.800E-02#
 2.380E-01#
 3.800E-02#
-4.620E-01#
 2.380E-01#
 4.380E-01#
 1.380E-01#
 1.380E-01#
 3.800E-02#
-6.200E-02#
 1.380E-01#
 1.380E-01#
 3.800E-02#
 3.800E-02#
-6.200E-02#
 3.800E-02#
-2.620E-01#
-1.620E-01#
-6.200E-02#
-1.620E-01#
 3.800E-02#
-1.620E-01#
-1.620E-01#
-1.620E-01#
 1.380E-01#
 4.380E-01#
-6.200E-02#
 1.380E-01#
-6.200E-02#
 3.800E-02#
-6.200E-02#
 4.400E-01#
 2.400E-01#
 6.400E-01#
-2.600E-01#
 3.400E-01#
 2.400E-01#
 4.400E-01#
-9.600E-01#
 3.400E-01#
-3.600E-01#
-7.600E-01#
-6.000E-02#
-2.600E-01#
 4.400E-01#
-6.600E-01#
 1.400E-01#
 2.400E-01#
-1.600E-01#
 2.400E-01#
-3.600E-01#
 5.400E-01#
-2.600E-01#
 6.400E-01#
 4.400E-01#
 4.000E-02#
 1.400E-01#
 5.400E-01#
 7.400E-01#
 2.400E-01#
-7.600E-01#
-4.600E-01#
-5.600E-01#
-3.600E-01#
 8.400E-01#
 2.400E-01#
 2.400E-01#
 4.400E-01#
 1.400E-01#
-1.600E-01#
-2.600E-01#
 1.400E-01#
 3.400E-01#
-2.600E-01#
-9.600E-01#
-6.000E-02#
-6.000E-02#
-6.000E-02#
 4.000E-02#
-1.260E+00#
-1.600E-01#
 4.480E-01#
-4.520E-01#
 3.480E-01#
 4.800E-02#
 2.480E-01#
 1.048E+00#
-1.052E+00#
 7.480E-01#
 2.480E-01#
 5.480E-01#
-4.520E-01#
-2.520E-01#
-5.200E-02#
-5.520E-01#
-4.520E-01#
-2.520E-01#
-5.200E-02#
 1.148E+00#
 1.348E+00#
-5.520E-01#
 1.480E-01#
-6.520E-01#
 1.148E+00#
-6.520E-01#
 1.480E-01#
 4.480E-01#
-7.520E-01#
-6.520E-01#
 4.800E-02#
 2.480E-01#
 5.480E-01#
 8.480E-01#
 4.800E-02#
-4.520E-01#
 4.800E-02#
 5.480E-01#
 4.800E-02#
-5.200E-02#
-7.520E-01#
-1.520E-01#
 4.800E-02#
-4.520E-01#
-4.520E-01#
 3.480E-01#
 1.480E-01#
-3.520E-01#
-5.520E-01#
-3.520E-01#
-1.520E-01#
-4.520E-01#
-4.600E-02#
-4.600E-02#
-4.600E-02#
-4.600E-02#
-4.600E-02#
 1.540E-01#
 5.400E-02#
-4.600E-02#
-4.600E-02#
-1.460E-01#
-4.600E-02#
-4.600E-02#
-1.460E-01#
-1.460E-01#
-4.600E-02#
 1.540E-01#
 1.540E-01#
 5.400E-02#
 5.400E-02#
 5.400E-02#
-4.600E-02#
 1.540E-01#
-4.600E-02#
 2.540E-01#
-4.600E-02#
-4.600E-02#
 1.540E-01#
-4.600E-02#
-4.600E-02#
-4.600E-02#
-4.600E-02#
 1.540E-01#
-1.460E-01#
-4.600E-02#
-4.600E-02#
-4.600E-02#
-4.600E-02#
-1.460E-01#
-4.600E-02#
-4.600E-02#
 5.400E-02#
 5.400E-02#
-4.600E-02#
 3.540E-01#
 1.540E-01#
 5.400E-02#
-4.600E-02#
-4.600E-02#
-4.600E-02#
-4.600E-02#
 7.400E-02#
 1.740E-01#
 1.740E-01#
-2.600E-02#
 1.740E-01#
-2.600E-02#
 2.740E-01#
-3.260E-01#
-2.600E-02#
 7.400E-02#
-3.260E-01#
 1.740E-01#
-3.260E-01#
 7.400E-02#
-2.600E-02#
 7.400E-02#
 1.740E-01#
-3.260E-01#
 1.740E-01#
-2.260E-01#
 4.740E-01#
-2.600E-02#
 1.740E-01#
-1.260E-01#
-2.600E-02#
 7.400E-02#
 7.400E-02#
 3.740E-01#
 1.740E-01#
-3.260E-01#
-2.260E-01#
-3.260E-01#
-1.260E-01#
 2.740E-01#
 1.740E-01#
 2.740E-01#
 1.740E-01#
-2.600E-02#
-2.600E-02#
-2.600E-02#
-1.260E-01#
 7.400E-02#
-1.260E-01#
-3.260E-01#
-2.600E-02#
-1.260E-01#
-2.600E-02#
-2.600E-02#
-2.260E-01#
-2.600E-02#
 4.740E-01#
-1.260E-01#
 7.400E-02#
-2.260E-01#
 1.740E-01#
 7.400E-02#
-3.260E-01#
-2.260E-01#
-2.260E-01#
 4.740E-01#
-2.600E-02#
-1.260E-01#
 7.400E-02#
-2.600E-02#
 3.740E-01#
 2.740E-01#
-2.260E-01#
 1.740E-01#
 2.740E-01#
-5.260E-01#
 2.740E-01#
-2.600E-02#
-2.600E-02#
-2.260E-01#
 7.400E-02#
-2.260E-01#
-2.260E-01#
-2.260E-01#
 7.400E-02#
-4.260E-01#
-1.260E-01#
-2.600E-02#
 1.740E-01#
-5.260E-01#
-6.260E-01#
 2.740E-01#
 3.740E-01#
-2.260E-01#
-2.260E-01#
 7.400E-02#
 3.740E-01#
 2.740E-01#
-1.260E-01#
 2.740E-01#
 4.740E-01#
 2.740E-01#
-1.260E-01#
-2.600E-02#
 2.740E-01#
-2.260E-01#
SepalLeng_Se01      #
SepalLeng_Se02      #
SepalLeng_Se03      #
SepalLeng_Se04      #
SepalLeng_Se05      #
SepalLeng_Se06      #
SepalLeng_Se07      #
SepalLeng_Se08      #
SepalLeng_Se09      #
SepalLeng_Se10      #
SepalLeng_Se11      #
SepalLeng_Se12      #
SepalLeng_Se13      #
SepalLeng_Se14      #
SepalLeng_Se15      #
SepalLeng_Se16      #
SepalLeng_Se17      #
SepalLeng_Se18      #
SepalLeng_Se19      #
SepalLeng_Se20      #
SepalLeng_Se21      #
SepalLeng_Se22      #
SepalLeng_Se23      #
SepalLeng_Se24      #
SepalLeng_Se25      #
SepalLeng_Se26      #
SepalLeng_Se27      #
SepalLeng_Se28      #
SepalLeng_Se29      #
SepalLeng_Se30      #
SepalLeng_Se31      #
SepalLeng_Se32      #
SepalLeng_Se33      #
SepalLeng_Se34      #
SepalLeng_Se35      #
SepalLeng_Se36      #
SepalLeng_Se37      #
SepalLeng_Se38      #
SepalLeng_Se39      #
SepalLeng_Se40      #
SepalLeng_Se41      #
SepalLeng_Se42      #
SepalLeng_Se43      #
SepalLeng_Se44      #
SepalLeng_Se45      #
SepalLeng_Se46      #
SepalLeng_Se47      #
SepalLeng_Se48      #
SepalLeng_Se49      #
SepalLeng_Se50      #
SepalLeng_Ve01      #
SepalLeng_Ve02      #
SepalLeng_Ve03      #
SepalLeng_Ve04      #
SepalLeng_Ve05      #
SepalLeng_Ve06      #
SepalLeng_Ve07      #
SepalLeng_Ve08      #
SepalLeng_Ve09      #
SepalLeng_Ve10      #
SepalLeng_Ve11      #
SepalLeng_Ve12      #
SepalLeng_Ve13      #
SepalLeng_Ve14      #
SepalLeng_Ve15      #
SepalLeng_Ve16      #
SepalLeng_Ve17      #
SepalLeng_Ve18      #
SepalLeng_Ve19      #
SepalLeng_Ve20      #
SepalLeng_Ve21      #
SepalLeng_Ve22      #
SepalLeng_Ve23      #
SepalLeng_Ve24      #
SepalLeng_Ve25      #
SepalLeng_Ve26      #
SepalLeng_Ve27      #
SepalLeng_Ve28      #
SepalLeng_Ve29      #
SepalLeng_Ve30      #
SepalLeng_Ve31      #
SepalLeng_Ve32      #
SepalLeng_Ve33      #
SepalLeng_Ve34      #
SepalLeng_Ve35      #
SepalLeng_Ve36      #
SepalLeng_Ve37      #
SepalLeng_Ve38      #
SepalLeng_Ve39      #
SepalLeng_Ve40      #
SepalLeng_Ve41      #
SepalLeng_Ve42      #
SepalLeng_Ve43      #
SepalLeng_Ve44      #
SepalLeng_Ve45      #
SepalLeng_Ve46      #
SepalLeng_Ve47      #
SepalLeng_Ve48      #
SepalLeng_Ve49      #
SepalLeng_Ve50      #
SepalLeng_Vi01      #
SepalLeng_Vi02      #
SepalLeng_Vi03      #
SepalLeng_Vi04      #
SepalLeng_Vi05      #
SepalLeng_Vi06      #
SepalLeng_Vi07      #
SepalLeng_Vi08      #
SepalLeng_Vi09      #
SepalLeng_Vi10      #
SepalLeng_Vi11      #
SepalLeng_Vi12      #
SepalLeng_Vi13      #
SepalLeng_Vi14      #
SepalLeng_Vi15      #
SepalLeng_Vi16      #
SepalLeng_Vi17      #
SepalLeng_Vi18      #
SepalLeng_Vi19      #
SepalLeng_Vi20      #
SepalLeng_Vi21      #
SepalLeng_Vi22      #
SepalLeng_Vi23      #
SepalLeng_Vi24      #
SepalLeng_Vi25      #
SepalLeng_Vi26      #
SepalLeng_Vi27      #
SepalLeng_Vi28      #
SepalLeng_Vi29      #
SepalLeng_Vi30      #
SepalLeng_Vi31      #
SepalLeng_Vi32      #
SepalLeng_Vi33      #
SepalLeng_Vi34      #
SepalLeng_Vi35      #
SepalLeng_Vi36      #
SepalLeng_Vi37      #
SepalLeng_Vi38      #
SepalLeng_Vi39      #
SepalLeng_Vi40      #
SepalLeng_Vi41      #
SepalLeng_Vi42      #
SepalLeng_Vi43      #
SepalLeng_Vi44      #
SepalLeng_Vi45      #
SepalLeng_Vi46      #
SepalLeng_Vi47      #
SepalLeng_Vi48      #
SepalLeng_Vi49      #
SepalLeng_Vi50      #
SepalWidt_Se01      #
SepalWidt_Se02      #
SepalWidt_Se03      #
SepalWidt_Se04      #
SepalWidt_Se05      #
SepalWidt_Se06      #
SepalWidt_Se07      #
SepalWidt_Se08      #
SepalWidt_Se09      #
SepalWidt_Se10      #
SepalWidt_Se11      #
SepalWidt_Se12      #
SepalWidt_Se13      #
SepalWidt_Se14      #
SepalWidt_Se15      #
SepalWidt_Se16      #
SepalWidt_Se17      #
SepalWidt_Se18      #
SepalWidt_Se19      #
SepalWidt_Se20      #
SepalWidt_Se21      #
SepalWidt_Se22      #
SepalWidt_Se23      #
SepalWidt_Se24      #
SepalWidt_Se25      #
SepalWidt_Se26      #
SepalWidt_Se27      #
SepalWidt_Se28      #
SepalWidt_Se29      #
SepalWidt_Se30      #
SepalWidt_Se31      #
SepalWidt_Se32      #
SepalWidt_Se33      #
SepalWidt_Se34      #
SepalWidt_Se35      #
SepalWidt_Se36      #
SepalWidt_Se37      #
SepalWidt_Se38      #
SepalWidt_Se39      #
SepalWidt_Se40      #
SepalWidt_Se41      #
SepalWidt_Se42      #
SepalWidt_Se43      #
SepalWidt_Se44      #
SepalWidt_Se45      #
SepalWidt_Se46      #
SepalWidt_Se47      #
SepalWidt_Se48      #
SepalWidt_Se49      #
SepalWidt_Se50      #
SepalWidt_Ve01      #
SepalWidt_Ve02      #
SepalWidt_Ve03      #
SepalWidt_Ve04      #
SepalWidt_Ve05      #
SepalWidt_Ve06      #
SepalWidt_Ve07      #
SepalWidt_Ve08      #
SepalWidt_Ve09      #
SepalWidt_Ve10      #
SepalWidt_Ve11      #
SepalWidt_Ve12      #
SepalWidt_Ve13      #
SepalWidt_Ve14      #
SepalWidt_Ve15      #
SepalWidt_Ve16      #
SepalWidt_Ve17      #
SepalWidt_Ve18      #
SepalWidt_Ve19      #
SepalWidt_Ve20      #
SepalWidt_Ve21      #
SepalWidt_Ve22      #
SepalWidt_Ve23      #
SepalWidt_Ve24      #
SepalWidt_Ve25      #
SepalWidt_Ve26      #
SepalWidt_Ve27      #
SepalWidt_Ve28      #
SepalWidt_Ve29      #
SepalWidt_Ve30      #
SepalWidt_Ve31      #
SepalWidt_Ve32      #
SepalWidt_Ve33      #
SepalWidt_Ve34      #
SepalWidt_Ve35      #
SepalWidt_Ve36      #
SepalWidt_Ve37      #
SepalWidt_Ve38      #
SepalWidt_Ve39      #
SepalWidt_Ve40      #
SepalWidt_Ve41      #
SepalWidt_Ve42      #
SepalWidt_Ve43      #
SepalWidt_Ve44      #
SepalWidt_Ve45      #
SepalWidt_Ve46      #
SepalWidt_Ve47      #
SepalWidt_Ve48      #
SepalWidt_Ve49      #
SepalWidt_Ve50      #
SepalWidt_Vi01      #
SepalWidt_Vi02      #
SepalWidt_Vi03      #
SepalWidt_Vi04      #
SepalWidt_Vi05      #
SepalWidt_Vi06      #
SepalWidt_Vi07      #
SepalWidt_Vi08      #
SepalWidt_Vi09      #
SepalWidt_Vi10      #
SepalWidt_Vi11      #
SepalWidt_Vi12      #
SepalWidt_Vi13      #
SepalWidt_Vi14      #
SepalWidt_Vi15      #
SepalWidt_Vi16      #
SepalWidt_Vi17      #
SepalWidt_Vi18      #
SepalWidt_Vi19      #
SepalWidt_Vi20      #
SepalWidt_Vi21      #
SepalWidt_Vi22      #
SepalWidt_Vi23      #
SepalWidt_Vi24      #
SepalWidt_Vi25      #
SepalWidt_Vi26      #
SepalWidt_Vi27      #
SepalWidt_Vi28      #
SepalWidt_Vi29      #
SepalWidt_Vi30      #
SepalWidt_Vi31      #
SepalWidt_Vi32      #
SepalWidt_Vi33      #
SepalWidt_Vi34      #
SepalWidt_Vi35      #
SepalWidt_Vi36      #
SepalWidt_Vi37      #
SepalWidt_Vi38      #
SepalWidt_Vi39      #
SepalWidt_Vi40      #
SepalWidt_Vi41      #
SepalWidt_Vi42      #
SepalWidt_Vi43      #
SepalWidt_Vi44      #
SepalWidt_Vi45      #
SepalWidt_Vi46      #
SepalWidt_Vi47      #
SepalWidt_Vi48      #
SepalWidt_Vi49      #
SepalWidt_Vi50      #
PetalLeng_Se01      #
PetalLeng_Se02      #
PetalLeng_Se03      #
PetalLeng_Se04      #
PetalLeng_Se05      #
PetalLeng_Se06      #
PetalLeng_Se07      #
PetalLeng_Se08      #
PetalLeng_Se09      #
PetalLeng_Se10      #
PetalLeng_Se11      #
PetalLeng_Se12      #
PetalLeng_Se13      #
PetalLeng_Se14      #
PetalLeng_Se15      #
PetalLeng_Se16      #
PetalLeng_Se17      #
PetalLeng_Se18      #
PetalLeng_Se19      #
PetalLeng_Se20      #
PetalLeng_Se21      #
PetalLeng_Se22      #
PetalLeng_Se23      #
PetalLeng_Se24      #
PetalLeng_Se25      #
PetalLeng_Se26      #
PetalLeng_Se27      #
PetalLeng_Se28      #
PetalLeng_Se29      #
PetalLeng_Se30      #
PetalLeng_Se31      #
PetalLeng_Se32      #
PetalLeng_Se33      #
PetalLeng_Se34      #
PetalLeng_Se35      #
PetalLeng_Se36      #
PetalLeng_Se37      #
PetalLeng_Se38      #
PetalLeng_Se39      #
PetalLeng_Se40      #
PetalLeng_Se41      #
PetalLeng_Se42      #
PetalLeng_Se43      #
PetalLeng_Se44      #
PetalLeng_Se45      #
PetalLeng_Se46      #
PetalLeng_Se47      #
PetalLeng_Se48      #
PetalLeng_Se49      #
PetalLeng_Se50      #
PetalLeng_Ve01      #
PetalLeng_Ve02      #
PetalLeng_Ve03      #
PetalLeng_Ve04      #
PetalLeng_Ve05      #
PetalLeng_Ve06      #
PetalLeng_Ve07      #
PetalLeng_Ve08      #
PetalLeng_Ve09      #
PetalLeng_Ve10      #
PetalLeng_Ve11      #
PetalLeng_Ve12      #
PetalLeng_Ve13      #
PetalLeng_Ve14      #
PetalLeng_Ve15      #
PetalLeng_Ve16      #
PetalLeng_Ve17      #
PetalLeng_Ve18      #
PetalLeng_Ve19      #
PetalLeng_Ve20      #
PetalLeng_Ve21      #
PetalLeng_Ve22      #
PetalLeng_Ve23      #
PetalLeng_Ve24      #
PetalLeng_Ve25      #
PetalLeng_Ve26      #
PetalLeng_Ve27      #
PetalLeng_Ve28      #
PetalLeng_Ve29      #
PetalLeng_Ve30      #
PetalLeng_Ve31      #
PetalLeng_Ve32      #
PetalLeng_Ve33      #
PetalLeng_Ve34      #
PetalLeng_Ve35      #
PetalLeng_Ve36      #
PetalLeng_Ve37      #
PetalLeng_Ve38      #
PetalLeng_Ve39      #
PetalLeng_Ve40      #
PetalLeng_Ve41      #
PetalLeng_Ve42      #
PetalLeng_Ve43      #
PetalLeng_Ve44      #
PetalLeng_Ve45      #
PetalLeng_Ve46      #
PetalLeng_Ve47      #
PetalLeng_Ve48      #
PetalLeng_Ve49      #
PetalLeng_Ve50      #
PetalLeng_Vi01      #
PetalLeng_Vi02      #
PetalLeng_Vi03      #
PetalLeng_Vi04      #
PetalLeng_Vi05      #
PetalLeng_Vi06      #
PetalLeng_Vi07      #
PetalLeng_Vi08      #
PetalLeng_Vi09      #
PetalLeng_Vi10      #
PetalLeng_Vi11      #
PetalLeng_Vi12      #
PetalLeng_Vi13      #
PetalLeng_Vi14      #
PetalLeng_Vi15      #
PetalLeng_Vi16      #
PetalLeng_Vi17      #
PetalLeng_Vi18      #
PetalLeng_Vi19      #
PetalLeng_Vi20      #
PetalLeng_Vi21      #
PetalLeng_Vi22      #
PetalLeng_Vi23      #
PetalLeng_Vi24      #
PetalLeng_Vi25      #
PetalLeng_Vi26      #
PetalLeng_Vi27      #
PetalLeng_Vi28      #
PetalLeng_Vi29      #
PetalLeng_Vi30      #
PetalLeng_Vi31      #
PetalLeng_Vi32      #
PetalLeng_Vi33      #
PetalLeng_Vi34      #
PetalLeng_Vi35      #
PetalLeng_Vi36      #
PetalLeng_Vi37      #
PetalLeng_Vi38      #
PetalLeng_Vi39      #
PetalLeng_Vi40      #
PetalLeng_Vi41      #
PetalLeng_Vi42      #
PetalLeng_Vi43      #
PetalLeng_Vi44      #
PetalLeng_Vi45      #
PetalLeng_Vi46      #
PetalLeng_Vi47      #
PetalLeng_Vi48      #
PetalLeng_Vi49      #
PetalLeng_Vi50      #
PetalWidt_Se01      #
PetalWidt_Se02      #
PetalWidt_Se03      #
PetalWidt_Se04      #
PetalWidt_Se05      #
PetalWidt_Se06      #
PetalWidt_Se07      #
PetalWidt_Se08      #
PetalWidt_Se09      #
PetalWidt_Se10      #
PetalWidt_Se11      #
PetalWidt_Se12      #
PetalWidt_Se13      #
PetalWidt_Se14      #
PetalWidt_Se15      #
PetalWidt_Se16      #
PetalWidt_Se17      #
PetalWidt_Se18      #
PetalWidt_Se19      #
PetalWidt_Se20      #
PetalWidt_Se21      #
PetalWidt_Se22      #
PetalWidt_Se23      #
PetalWidt_Se24      #
PetalWidt_Se25      #
PetalWidt_Se26      #
PetalWidt_Se27      #
PetalWidt_Se28      #
PetalWidt_Se29      #
PetalWidt_Se30      #
PetalWidt_Se31      #
PetalWidt_Se32      #
PetalWidt_Se33      #
PetalWidt_Se34      #
PetalWidt_Se35      #
PetalWidt_Se36      #
PetalWidt_Se37      #
PetalWidt_Se38      #
PetalWidt_Se39      #
PetalWidt_Se40      #
PetalWidt_Se41      #
PetalWidt_Se42      #
PetalWidt_Se43      #
PetalWidt_Se44      #
PetalWidt_Se45      #
PetalWidt_Se46      #
PetalWidt_Se47      #
PetalWidt_Se48      #
PetalWidt_Se49      #
PetalWidt_Se50      #
PetalWidt_Ve01      #
PetalWidt_Ve02      #
PetalWidt_Ve03      #
PetalWidt_Ve04      #
PetalWidt_Ve05      #
PetalWidt_Ve06      #
PetalWidt_Ve07      #
PetalWidt_Ve08      #
PetalWidt_Ve09      #
PetalWidt_Ve10      #
PetalWidt_Ve11      #
PetalWidt_Ve12      #
PetalWidt_Ve13      #
PetalWidt_Ve14      #
PetalWidt_Ve15      #
PetalWidt_Ve16      #
PetalWidt_Ve17      #
PetalWidt_Ve18      #
PetalWidt_Ve19      #
PetalWidt_Ve20      #
PetalWidt_Ve21      #
PetalWidt_Ve22      #
PetalWidt_Ve23      #
PetalWidt_Ve24      #
PetalWidt_Ve25      #
PetalWidt_Ve26      #
PetalWidt_Ve27      #
PetalWidt_Ve28      #
PetalWidt_Ve29      #
PetalWidt_Ve30      #
PetalWidt_Ve31      #
PetalWidt_Ve32      #
PetalWidt_Ve33      #
PetalWidt_Ve34      #
PetalWidt_Ve35      #
PetalWidt_Ve36      #
PetalWidt_Ve37      #
PetalWidt_Ve38      #
PetalWidt_Ve39      #
PetalWidt_Ve40      #
PetalWidt_Ve41      #
PetalWidt_Ve42      #
PetalWidt_Ve43      #
PetalWidt_Ve44      #
PetalWidt_Ve45      #
PetalWidt_Ve46      #
PetalWidt_Ve47      #
PetalWidt_Ve48      #
PetalWidt_Ve49      #
PetalWidt_Ve50      #
PetalWidt_Vi01      #
PetalWidt_Vi02      #
PetalWidt_Vi03      #
PetalWidt_Vi04      #
PetalWidt_Vi05      #
PetalWidt_Vi06      #
PetalWidt_Vi07      #
PetalWidt_Vi08      #
PetalWidt_Vi09      #
PetalWidt_Vi10      #
PetalWidt_Vi11      #
PetalWidt_Vi12      #
PetalWidt_Vi13      #
PetalWidt_Vi14      #
PetalWidt_Vi15      #
PetalWidt_Vi16      #
PetalWidt_Vi17      #
PetalWidt_Vi18      #
PetalWidt_Vi19      #
PetalWidt_Vi20      #
PetalWidt_Vi21      #
PetalWidt_Vi22      #
PetalWidt_Vi23      #
PetalWidt_Vi24      #
PetalWidt_Vi25      #
PetalWidt_Vi26      #
PetalWidt_Vi27      #
PetalWidt_Vi28      #
PetalWidt_Vi29      #
PetalWidt_Vi30      #
PetalWidt_Vi31      #
PetalWidt_Vi32      #
PetalWidt_Vi33      #
PetalWidt_Vi34      #
PetalWidt_Vi35      #
PetalWidt_Vi36      #
PetalWidt_Vi37      #
PetalWidt_Vi38      #
PetalWidt_Vi39      #
PetalWidt_Vi40      #
PetalWidt_Vi41      #
PetalWidt_Vi42      #
PetalWidt_Vi43      #
PetalWidt_Vi44      #
PetalWidt_Vi45      #
PetalWidt_Vi46      #
PetalWidt_Vi47      #
PetalWidt_Vi48      #
PetalWidt_Vi49      #
PetalWidt_Vi50      #
LINE
         6#
         X#
         2#
         1#
         2#
 2.460E-01#
 6.588E+00#
         6#
         Y#
         2#
         1#
         2#
 2.460E-01#
 6.588E+00#
