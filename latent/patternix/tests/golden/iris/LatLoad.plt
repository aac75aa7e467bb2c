 {DATE} {TIME}
         3
         6
p11
-7.174E-01#
 6.033E-01#
-9.228E-01#
-8.873E-01#
          #
          #
p21
-7.174E-01#
 6.033E-01#
-9.228E-01#
-8.873E-01#
          #
          #
p22
-3.225E-01#
-1.917E-01#
-2.998E-01#
-3.762E-01#
          #
          #
SepalLength         #
SepalWidth          #
PetalLength         #
PetalWidth          #
                    #
                    #
