{SOURCE}/regression/tests/data/Replicates.dat {DATE} {TIME}
         1
        12
Yexp(k)
       0.3#
      -0.2#
       3.6#
       3.1#
          #
       2.4#
       6.2#
       5.7#
      5.15#
      5.05#
      8.25#
      8.85#
o1                  #
o2                  #
o3                  #
o4                  #
o5                  #
o6                  #
o7                  #
o8                  #
o9                  #
o10                 #
o11                 #
o12                 #
