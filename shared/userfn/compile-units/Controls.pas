{ Stand-in for the Controls unit that user functions name in their uses
  clause; user functions need nothing from it. }
unit Controls;

interface

implementation

end.
