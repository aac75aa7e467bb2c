first
x := 'end.' + &end; { end. }
begin end;
