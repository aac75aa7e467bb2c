{SOURCE}/nonlinear/quillon/tests/fixtures/Tests6.dat {DATE} {TIME}&$#
2
7
f21
   0.92138#
   0.76591#
   0.81958#
          #
  0.061851#
   0.33306#
   0.33891#
f22
          #
  0.056618#
   0.12122#
          #
   0.88293#
   0.75657#
   0.75387#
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
         9#
         X#
         1#
         2#
         4#
         0#
         0#
NewLine   #
     -1000#
      1000#
         9#
         Y#
         1#
         2#
         4#
     -1000#
      1000#
NewLine   #
         0#
         0#
         9#
         X#
         2#
         1#
         4#
         0#
         0#
NewLine   #
     -1000#
      1000#
         9#
         Y#
         2#
         1#
         4#
     -1000#
      1000#
NewLine   #
         0#
         0#
         9#
         X#
         2#
         2#
         4#
         0#
         0#
NewLine   #
     -1000#
      1000#
         9#
         Y#
         2#
         2#
         4#
     -1000#
      1000#
NewLine   #
         0#
         0#
         9#
         X#
         2#
         2#
         4#
         0#
         0#
NewLine   #
     -1000#
      1000#
         9#
         Y#
         2#
         2#
         4#
     -1000#
      1000#
NewLine   #
         0#
         0#
