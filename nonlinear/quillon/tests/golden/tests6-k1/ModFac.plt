{SOURCE}/nonlinear/quillon/tests/fixtures/Tests6.dat {DATE} {TIME}&$#
1
7
f11
   0.67497#
   0.63576#
   0.71997#
          #
   0.49882#
   0.69991#
   0.70291#
Reading             #
Writing             #
Spelling            #
Group               #
Arith               #
Algebra             #
Geometry            #
LINE
         9#
         X#
         1#
         1#
         4#
         0#
         0#
NewLine   #
     -1000#
      1000#
         9#
         Y#
         1#
         1#
         4#
     -1000#
      1000#
NewLine   #
         0#
         0#
         9#
         X#
         1#
         1#
         4#
         0#
         0#
NewLine   #
     -1000#
      1000#
         9#
         Y#
         1#
         1#
         4#
     -1000#
      1000#
NewLine   #
         0#
         0#
